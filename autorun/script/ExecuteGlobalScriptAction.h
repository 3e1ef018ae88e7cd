#pragma once
// "ExecuteGlobalScript": runs the page's script of that name to its end
// before the calling script goes on.

#include <string>

#include "Script.h"

namespace autorun {

class CExecuteGlobalScriptAction : public CScriptItem {
 public:
  bool Load(CDataFile& data) override;
  // 0, or 6 when there is no page (in a PreLoad script).
  int Execute(CScriptContext& context) override;

 private:
  std::string m_strScriptName;
};

}  // namespace autorun
