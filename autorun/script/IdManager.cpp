#include "IdManager.h"

#include <algorithm>

namespace autorun {

void CIdManager::Register(const std::string& id, CElement* element) {
  if (!id.empty()) m_entries.emplace_back(id, element);
}

void CIdManager::Unregister(const CElement* element) {
  std::erase_if(m_entries, [element](const auto& entry) { return entry.second == element; });
}

CElement* CIdManager::Find(const std::string& id) const {
  if (id.empty()) return nullptr;
  for (const auto& [entryId, element] : m_entries) {
    if (entryId == id) return element;
  }
  return nullptr;
}

}  // namespace autorun
