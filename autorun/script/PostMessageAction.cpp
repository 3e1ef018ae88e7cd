/*
 * Loads a window class, a message and two parameters, and posts them through the system, doing
 * nothing when there is none.
 */
#include "PostMessageAction.h"

#include "DataFile.h"
#include "ScriptContext.h"
#include "SystemServices.h"

namespace autorun {

bool CPostMessageAction::Load(CDataFile& data) {
  data.GetString(m_strSection, "WindowClass", m_strWindowClass);
  data.GetDecimal(m_strSection, "Message", m_nMessage);
  data.GetDecimal(m_strSection, "Wparam", m_nWParam);
  data.GetInt(m_strSection, "Lparam", m_nLParam);
  return CScriptItem::Load(data);
}

int CPostMessageAction::Execute(CScriptContext& context) {
  // Message and Wparam become unsigned, so a negative entry wraps: -1 becomes 4294967295 where
  // unsigned is 32 bits. Lparam stays a signed int.
  if (CSystemServices* system = context.Services())
    system->PostMessage(m_strWindowClass, static_cast<unsigned>(m_nMessage), static_cast<unsigned>(m_nWParam),
                        m_nLParam);
  return itemresult::Ok;
}

}  // namespace autorun
