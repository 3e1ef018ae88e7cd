#pragma once
// "PostMessage": posts a window message to another autorun window (or to all
// of them); a message that reaches no window is dropped.

#include <string>

#include "Script.h"

namespace autorun {

class CPostMessageAction : public CScriptItem {
 public:
  bool Load(CDataFile& data) override;
  int Execute(CScriptContext& context) override;

 private:
  std::string m_strWindowClass;
  int m_nMessage = 0;
  int m_nWParam = 0;
  int m_nLParam = 0;
};

}  // namespace autorun
