#include "PlaySoundAction.h"

#include "DataFile.h"
#include "ProjectPath.h"
#include "ScriptContext.h"
#include "SystemServices.h"

namespace autorun {

bool CPlaySoundAction::Load(CDataFile& data) {
  data.GetString(m_strSection, "path", m_strPath);
  return CScriptItem::Load(data);
}

int CPlaySoundAction::Execute() {
  CSystemServices* system = CScriptContext::current()->Services();
  if (system && !m_strPath.empty()) system->PlaySound(ResolvePath(m_strPath));
  return itemresult::Ok;
}

}  // namespace autorun
