/*
 * Counts the work of a run of nested scripts and reports when it stops one. The outermost
 * BeginScript resets the item count, the clock and the spent flag; nested scripts share them until
 * the outermost one ends.
 */
#include "ScriptContext.h"

#include "Script.h"

namespace autorun {

CScriptContext::CScriptContext() = default;

// Objects that still hold ids forget the table that goes away.
CScriptContext::~CScriptContext() { m_ids.Clear(); }

void CScriptContext::Tell(const std::string& message) const {
  if (m_report) m_report(message);
}

bool CScriptContext::BeginScript(const std::string& name) {
  if (m_nScriptDepth == 0) {
    m_nItems = 0;
    m_runStart = std::chrono::steady_clock::now();
    m_strRunName = name;
    m_bSpent = false;
  } else if (m_bSpent) {
    Note("the script \"" + name + "\" is not run: the run of \"" + m_strRunName + "\" has spent its budget");
    return false;
  } else if (m_nScriptDepth >= CScript::kMaxDepth) {
    Note("the script \"" + name + "\" is not run: scripts already run " + std::to_string(m_nScriptDepth) +
         " deep inside each other (the run of \"" + m_strRunName + "\")");
    return false;
  }
  ++m_nScriptDepth;
  return true;
}

bool CScriptContext::Exhausted() {
  if (!m_bSpent) {
    m_bSpent = true;
    // Items are checked first because SpendItem looks at the clock only on every 256th item;
    // whichever limit tripped, the reason is told once per run and false always comes back.
    const bool items = m_nItems > m_budget.items;
    Tell("the script \"" + m_strRunName + "\" was stopped: with the scripts it ran it " +
         (items ? "went beyond " + std::to_string(m_budget.items) + " items"
                : "ran longer than " + std::to_string(m_budget.time.count()) + " ms"));
  }
  return false;
}

}  // namespace autorun
