/*
 * Maps ids to elements in a list, in order of registration. Each element keeps a pointer back to
 * the table that holds it, so that its destructor can remove it. Unregister and Clear reset that
 * pointer, so no element points at a table that no longer lists it.
 */
#include "IdManager.h"

#include <algorithm>

#include "Element.h"

namespace autorun {

void CIdManager::Register(const std::string& id, CElement* element) {
  if (id.empty()) return;
  // Duplicate ids are kept; Find returns the one registered first.
  m_entries.emplace_back(id, element);
  element->m_pIdTable = this;
}

void CIdManager::Unregister(const CElement* element) {
  // Removes every entry of the element, whatever its id.
  std::erase_if(m_entries, [element](const auto& entry) {
    if (entry.second != element) return false;
    entry.second->m_pIdTable = nullptr;
    return true;
  });
}

void CIdManager::Clear() {
  // Back-pointers are reset before the list is emptied, so later destructors do not call into this
  // table.
  for (const auto& entry : m_entries) entry.second->m_pIdTable = nullptr;
  m_entries.clear();
}

CElement* CIdManager::Find(const std::string& id) const {
  if (id.empty()) return nullptr;
  for (const auto& [entryId, element] : m_entries) {
    if (entryId == id) return element;
  }
  return nullptr;
}

}  // namespace autorun
