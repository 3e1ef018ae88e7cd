#pragma once
// What scripts reach while they load and run: the variable stores, the id
// table, the item factory, the registry store and the page. The document
// owns one for the whole run and installs it; tests install their own.
// Constructing a context installs it, destroying it restores the previous one.

#include "IdManager.h"
#include "ScriptItemFactory.h"
#include "Variables.h"

namespace autorun {

class CRegistryStore;
class CScriptableObject;

class CScriptContext {
 public:
  CScriptContext();
  ~CScriptContext();
  CScriptContext(const CScriptContext&) = delete;
  CScriptContext& operator=(const CScriptContext&) = delete;

  // The installed context, or null.
  static CScriptContext* current();

  CVariableStores& Variables() { return m_variables; }
  CIdManager& Ids() { return m_ids; }
  CScriptItemFactory& Items() { return m_items; }

  // Registry values named by projects; null reads nothing.
  CRegistryStore* Registry() const { return m_pRegistry; }
  void SetRegistry(CRegistryStore* registry) { m_pRegistry = registry; }

  // The page whose scripts can be called by name; null before a page exists.
  CScriptableObject* Page() const { return m_pPage; }
  void SetPage(CScriptableObject* page) { m_pPage = page; }

 private:
  CScriptContext* m_pPrevious;
  CVariableStores m_variables;
  CIdManager m_ids;
  CScriptItemFactory m_items;
  CRegistryStore* m_pRegistry = nullptr;
  CScriptableObject* m_pPage = nullptr;
};

}  // namespace autorun
