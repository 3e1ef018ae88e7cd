/*
 * Runs a page script by name from within another script: FireEvent on the context's page runs the
 * named script before Execute returns.
 */
#include "ExecuteGlobalScriptAction.h"

#include "DataFile.h"
#include "ScriptContext.h"
#include "ScriptableObject.h"

namespace autorun {

bool CExecuteGlobalScriptAction::Load(CDataFile& data) {
  data.GetString(m_strSection, "scriptName", m_strScriptName);
  return CScriptItem::Load(data);
}

int CExecuteGlobalScriptAction::Execute(CScriptContext& context) {
  CScriptableObject* page = context.Page();
  // The context has no page while PreLoad scripts run.
  if (!page) return itemresult::TargetMissing;
  page->FireEvent(m_strScriptName);
  return itemresult::Ok;
}

}  // namespace autorun
