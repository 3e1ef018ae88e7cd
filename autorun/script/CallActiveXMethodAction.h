#pragma once
// "CallActiveXMethod": calls a method of the control hosted by an element and
// keeps its answer in a variable.

#include <cstdint>
#include <string>
#include <vector>

#include "Script.h"

namespace autorun {

class CCallActiveXMethodAction : public CScriptItem {
 public:
  // Methods of controls take at most this many parameters; a project that
  // names more reads only these.
  static constexpr int kMaxParameters = 10;

  bool Load(CDataFile& data) override;
  // 0, or 6 when controlId names no element that hosts a control.
  int Execute(CScriptContext& context) override;

 private:
  struct Parameter {
    std::string constValue;
    std::string varName;
    std::int16_t valueType = 8;  // read as the format has it, never applied
  };

  std::string m_strControlId;
  std::string m_strMethod;
  std::int16_t m_nReturnType = 24;  // void: the answer is not kept
  std::string m_strRetVariable;
  std::vector<Parameter> m_parameters;
};

}  // namespace autorun
