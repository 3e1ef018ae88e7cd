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

int CPlaySoundAction::Execute(CScriptContext& context) {
  CSystemServices* system = context.Services();
  if (system && !m_strPath.empty()) system->PlaySound(context.Folders().Resolve(m_strPath));
  return itemresult::Ok;
}

}  // namespace autorun
