#pragma once
// The id table: elements by their "id" key, in the order registered. A
// duplicate id resolves to the element registered first.

#include <string>
#include <utility>
#include <vector>

namespace autorun {

class CElement;

class CIdManager {
 public:
  void Register(const std::string& id, CElement* element);
  // Drops every entry of an element that goes away.
  void Unregister(const CElement* element);
  CElement* Find(const std::string& id) const;
  void Clear();

 private:
  std::vector<std::pair<std::string, CElement*>> m_entries;
};

}  // namespace autorun
