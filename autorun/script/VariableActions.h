#pragma once
// Script items that create, set and compute with variables.

#include <string>

#include "Script.h"
#include "Variant.h"

namespace autorun {

// "SetVariable" and "Create Variable": stores a configured value, or a value
// read from the registry, into a variable of a scope.
class CSetVariableAction : public CScriptItem {
 public:
  // Registry values longer than this cannot be read (they would not fit the
  // 260-byte buffer that projects were written for).
  static constexpr size_t kMaxRegistryText = 259;

  bool Load(CDataFile& data) override;
  int Execute(CScriptContext& context) override;

 private:
  std::string m_strVarName;
  int m_nScope = 0;
  std::int16_t m_nValueType = 8;
  CVariant m_value;
};

// "Modify Variable": Equals, Plus, Minus, Times and Divide on a variable.
class CModifyVariableAction : public CScriptItem {
 public:
  bool Load(CDataFile& data) override;
  int Execute(CScriptContext& context) override;

 private:
  std::string m_strMainOp;
  std::string m_strTargetVar;
  std::string m_strSrcVar;
  CVariant m_value = CVariant::string("");
};

}  // namespace autorun
