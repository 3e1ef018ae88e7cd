/*
 * Script actions that hand a target to the system services to open. Each Load reads its keys from
 * the item's section and then the common keys. Each Execute returns 0 and does nothing when the
 * context has no services. LaunchHtml and its browser variant share Target to pick and expand the
 * address.
 */
#include "DocumentActions.h"

#include <algorithm>

#include "DataFile.h"
#include "ProjectPath.h"
#include "ScriptContext.h"
#include "SystemServices.h"

namespace autorun {

bool CShellExecuteAction::Load(CDataFile& data) {
  data.GetString(m_strSection, "path", m_strPath);
  return CScriptItem::Load(data);
}

int CShellExecuteAction::Execute(CScriptContext& context) {
  // The path is passed on unresolved, so a relative path is left to the opening program.
  if (CSystemServices* system = context.Services()) system->Open(m_strPath);
  return itemresult::Ok;
}

bool COpenFolderAction::Load(CDataFile& data) {
  data.GetString(m_strSection, "path", m_strPath);
  return CScriptItem::Load(data);
}

int COpenFolderAction::Execute(CScriptContext& context) {
  if (CSystemServices* system = context.Services()) system->Open(context.Folders().Resolve(m_strPath));
  return itemresult::Ok;
}

bool CLaunchHtmlAction::Load(CDataFile& data) {
  data.GetString(m_strSection, "variableName", m_strVariableName);
  data.GetString(m_strSection, "path", m_strPath);
  return CScriptItem::Load(data);
}

std::optional<std::string> CLaunchHtmlAction::Target(CScriptContext& context) const {
  CVariableStores& variables = context.Variables();
  const CVariable* variable = variables.Lookup(m_strVariableName);
  // A variable of any other type is ignored and the fixed path is used instead.
  const bool fromVariable = variable && variable->m_value.type() == VarType::String;
  return variables.Expand(fromVariable ? variable->m_value.text() : m_strPath);
}

int CLaunchHtmlAction::Execute(CScriptContext& context) {
  CSystemServices* system = context.Services();
  if (!system) return itemresult::Ok;
  const std::optional<std::string> target = Target(context);
  // Expand gives nothing when the expanded text is too long; nothing is opened then.
  if (!target) return itemresult::TargetMissing;
  system->Open(*target);
  return itemresult::Ok;
}

int CLaunchInternetExplorerAction::Execute(CScriptContext& context) {
  CSystemServices* system = context.Services();
  if (!system) return itemresult::Ok;
  std::optional<std::string> target = Target(context);
  if (!target) return itemresult::TargetMissing;
  // Backslashes from Windows-style paths become slashes for the browser.
  std::replace(target->begin(), target->end(), '\\', '/');
  system->Open(*target);
  return itemresult::Ok;
}

}  // namespace autorun
