#pragma once
// "PlaySound": plays a sound file (project-relative paths resolved) and goes
// on at once; a missing file or sound device means silence.

#include <string>

#include "Script.h"

namespace autorun {

class CPlaySoundAction : public CScriptItem {
 public:
  bool Load(CDataFile& data) override;
  int Execute(CScriptContext& context) override;

 private:
  std::string m_strPath;
};

}  // namespace autorun
