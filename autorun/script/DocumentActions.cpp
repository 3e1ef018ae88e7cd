#include "DocumentActions.h"

#include <algorithm>

#include "DataFile.h"
#include "ProjectPath.h"
#include "ScriptContext.h"
#include "SystemServices.h"

namespace autorun {

namespace {
CSystemServices* services() { return CScriptContext::current()->Services(); }
}  // namespace

bool CShellExecuteAction::Load(CDataFile& data) {
  data.GetString(m_strSection, "path", m_strPath);
  return CScriptItem::Load(data);
}

int CShellExecuteAction::Execute() {
  if (CSystemServices* system = services()) system->Open(m_strPath);
  return itemresult::Ok;
}

bool COpenFolderAction::Load(CDataFile& data) {
  data.GetString(m_strSection, "path", m_strPath);
  return CScriptItem::Load(data);
}

int COpenFolderAction::Execute() {
  if (CSystemServices* system = services()) system->Open(ResolvePath(m_strPath));
  return itemresult::Ok;
}

bool CLaunchHtmlAction::Load(CDataFile& data) {
  data.GetString(m_strSection, "variableName", m_strVariableName);
  data.GetString(m_strSection, "path", m_strPath);
  return CScriptItem::Load(data);
}

std::string CLaunchHtmlAction::Target() const {
  CVariableStores& variables = CScriptContext::current()->Variables();
  const CVariable* variable = variables.Lookup(m_strVariableName);
  const bool fromVariable = variable && variable->m_value.type() == VarType::String;
  return variables.Expand(fromVariable ? variable->m_value.text() : m_strPath);
}

int CLaunchHtmlAction::Execute() {
  if (CSystemServices* system = services()) system->Open(Target());
  return itemresult::Ok;
}

int CLaunchInternetExplorerAction::Execute() {
  if (CSystemServices* system = services()) {
    std::string target = Target();
    std::replace(target.begin(), target.end(), '\\', '/');
    system->Open(target);
  }
  return itemresult::Ok;
}

}  // namespace autorun
