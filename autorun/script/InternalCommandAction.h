#pragma once
// "InternalCommand": commands for the program's own window.

#include <string>

#include "Script.h"

namespace autorun {

class CInternalCommandAction : public CScriptItem {
 public:
  bool Load(CDataFile& data) override;
  // Posts the command to the window; always 0. Without a window nothing happens.
  int Execute(CScriptContext& context) override;

 private:
  std::string m_strCommand;
  std::string m_strParameters;
};

}  // namespace autorun
