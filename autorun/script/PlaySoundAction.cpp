/*
 * Resolves a sound path against the project's folders and asks the system to play it, noting a
 * missing file only while tracing.
 */
#include "PlaySoundAction.h"

#include "DataFile.h"
#include "ProjectPath.h"
#include "RegularFile.h"
#include "ScriptContext.h"
#include "SystemServices.h"

namespace autorun {

bool CPlaySoundAction::Load(CDataFile& data) {
  data.GetString(m_strSection, "path", m_strPath);
  return CScriptItem::Load(data);
}

int CPlaySoundAction::Execute(CScriptContext& context) {
  CSystemServices* system = context.Services();
  const std::string path = context.Folders().Resolve(m_strPath);
  if (context.Tracing() && !m_strPath.empty() && !regularfile::isRegular(projectpath::nativeName(path)))
    context.Note(m_strSection + ": the sound \"" + m_strPath + "\" is missing (" + path + ")");
  // An empty path plays nothing; a path that is not a regular file is still handed to the system.
  if (system && !m_strPath.empty()) system->PlaySound(path);
  return itemresult::Ok;
}

}  // namespace autorun
