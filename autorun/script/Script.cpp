/*
 * Loads a script's items from numbered sections and runs them in order against a context, using
 * each item's block role to skip IF, ELSE and ENDIF branches. Execution is bracketed by
 * BeginScript and EndScript, so the context can count nesting depth and charge each item to the
 * run's budget.
 */
#include "Script.h"

#include "DataFile.h"
#include "ScriptContext.h"
#include "ScriptItemFactory.h"

namespace autorun {

bool CScript::Load(CDataFile& data) {
  int count = 0;
  data.GetDecimal(m_strSection, "numScriptItems", count);
  data.GetString(m_strSection, "name", m_strName);
  CScriptContext* context = Context();
  const std::string prefix = m_strSection + "_ScriptItem_";
  // Items are created only when a context supplies the factory; without one the list stays empty.
  if (context) {
    for (const int n : data.NumberedSections(prefix, 1, count)) {
      const std::string section = prefix + std::to_string(n);
      std::string typeName;
      if (!data.GetString(section, "name", typeName)) continue;
      std::unique_ptr<CScriptItem> item = context->Items().Create(typeName);
      if (!item) continue;
      item->m_strSection = section;
      item->m_pParent = this;
      m_items.push_back(std::move(item));
    }
  }
  for (const auto& item : m_items) item->Load(data);
  return CElement::Load(data);
}

bool CScript::FindBlockEnd(size_t from, bool elseEnds, size_t& end) const {
  // Depth starts at 1 for the opening item: in IF, IF, ENDIF, ELSE scanned from 0, the inner pair
  // takes it to 2 and back to 1, so the ELSE at 3 closes the block.
  int depth = 1;
  for (size_t p = from + 1; p < m_items.size(); ++p) {
    const CScriptItem::Block role = m_items[p]->BlockRole();
    if (role == CScriptItem::Block::If) ++depth;
    else if (role == CScriptItem::Block::EndIf) --depth;
    else if (role == CScriptItem::Block::Else && elseEnds && depth == 1) --depth;
    if (depth == 0) {
      end = p;
      return true;
    }
  }
  return false;
}

void CScript::Execute(CScriptContext& context) {
  if (!context.BeginScript(m_strName)) return;
  size_t p = 0;
  while (p < m_items.size()) {
    if (m_items[p]->BlockRole() == CScriptItem::Block::Else) {
      // Reached by running the IF branch: its ELSE branch is skipped. The item
      // after the ENDIF runs directly, even when it is another ELSE.
      if (!FindBlockEnd(p, false, p) || ++p >= m_items.size()) break;
    }
    if (!context.SpendItem()) break;
    const int code = m_items[p]->Execute(context);
    if (context.TraceItems()) context.TraceItems()(*m_items[p], code);
    // Example: IF(false), A, ELSE, B, ENDIF runs B; with the IF true it runs A, meets the ELSE and
    // goes on after the ENDIF.
    if (code == itemresult::Ok || code == itemresult::ConditionTrue) {
      ++p;
    } else if (code == itemresult::ConditionFalse) {
      // Resume after this IF's own ELSE or ENDIF; nested blocks are skipped whole.
      if (!FindBlockEnd(p, true, p)) break;
      ++p;
    } else {
      break;
    }
  }
  // Reached after every stop as well, including a refused item budget or an unmatched IF, so the
  // context's depth stays balanced.
  context.EndScript();
}

void CScript::RunPreLoadScripts(CDataFile& data, CScriptContext& context) {
  for (int n = 1; n <= 3; ++n) {
    const std::string section = "Script_" + std::to_string(n);
    std::string name;
    if (!data.GetString(section, "name", name) || name != "PreLoad") continue;
    CScript script;
    script.m_strSection = section;
    script.SetContext(&context);
    script.Load(data);
    script.Execute(context);
  }
}

}  // namespace autorun
