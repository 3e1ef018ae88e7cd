#pragma once
// "DragFile": lets the user drag one file out of the window into a file
// manager or another program. The file is named by "path" or, with flag
// "registry", by a registry value.

#include <string>

#include "Script.h"

namespace autorun {

class CDragAction : public CScriptItem {
 public:
  bool Load(CDataFile& data) override;
  // Returns when the drag ends, whatever the target did with it: always 0.
  int Execute(CScriptContext& context) override;

 private:
  bool m_bRegistry = false;
  std::string m_strRegistryKey;
  std::string m_strRegistryValueName;
  std::string m_strPath;
};

}  // namespace autorun
