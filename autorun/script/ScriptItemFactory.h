#pragma once
// Creates script items from the type names stored in "name". The engine's
// items and the actions are registered at construction; tests and hosted
// controls add theirs through Register.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace autorun {

class CScriptItem;

class CScriptItemFactory {
 public:
  using Creator = std::function<std::unique_ptr<CScriptItem>()>;

  CScriptItemFactory();

  // Type names compare exactly (case-sensitive). A later registration of a
  // name replaces the earlier one.
  void Register(const std::string& typeName, Creator creator);
  // Null for a type name that nothing registered.
  std::unique_ptr<CScriptItem> Create(const std::string& typeName) const;
  // The type names registered.
  std::vector<std::string> Names() const;

 private:
  std::map<std::string, Creator> m_creators;
};

}  // namespace autorun
