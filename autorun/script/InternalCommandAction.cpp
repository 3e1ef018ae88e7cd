/*
 * Reads a command name and its parameters from the item's section and passes the matching request
 * to the program's window.
 */
#include "InternalCommandAction.h"

#include "AsciiCase.h"
#include "DataFile.h"
#include "ScriptContext.h"
#include "WindowCommands.h"

namespace autorun {

bool CInternalCommandAction::Load(CDataFile& data) {
  data.GetString(m_strSection, "command", m_strCommand);
  data.GetString(m_strSection, "parameters", m_strParameters);
  return CScriptItem::Load(data);
}

int CInternalCommandAction::Execute(CScriptContext& context) {
  CWindowCommands* window = context.Window();
  if (!window) return itemresult::Ok;
  // "Exit" alone compares exactly; the page commands take any letter case.
  if (m_strCommand == "Exit") window->PostClose();
  else if (ascii::equalsNoCase(m_strCommand, "ChangePage")) window->PostChangePage(m_strParameters);
  else if (ascii::equalsNoCase(m_strCommand, "NextPage")) window->PostNextPage();
  else if (ascii::equalsNoCase(m_strCommand, "PrevPage")) window->PostPrevPage();
  else if (ascii::equalsNoCase(m_strCommand, "Minimize")) window->Minimize();
  // Unknown command names, and any letter case of "Exit" other than that exact one, fall through
  // here and still count as success.
  return itemresult::Ok;
}

}  // namespace autorun
