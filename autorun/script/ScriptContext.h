#pragma once
// What scripts reach while they load and run: the variable stores, the id
// table, the item factory, the project's folders, the registry store, the
// page, the window and the system. The document owns one for the whole run
// and is the root that its objects find it through (CElement::Context);
// items get it as the argument of Execute.

#include <functional>

#include "IdManager.h"
#include "ProjectPath.h"
#include "ScriptItemFactory.h"
#include "Variables.h"

namespace autorun {

class CRegistryStore;
class CScriptItem;
class CScriptableObject;
class CSystemServices;
class CWindowCommands;

class CScriptContext {
 public:
  CScriptContext();
  ~CScriptContext();
  CScriptContext(const CScriptContext&) = delete;
  CScriptContext& operator=(const CScriptContext&) = delete;

  CVariableStores& Variables() { return m_variables; }
  CIdManager& Ids() { return m_ids; }
  CScriptItemFactory& Items() { return m_items; }
  // Where relative paths of the project start from.
  CProjectFolders& Folders() { return m_folders; }
  const CProjectFolders& Folders() const { return m_folders; }

  // Registry values named by projects; null reads nothing.
  CRegistryStore* Registry() const { return m_pRegistry; }
  void SetRegistry(CRegistryStore* registry) { m_pRegistry = registry; }

  // The page whose scripts can be called by name; null before a page exists.
  CScriptableObject* Page() const { return m_pPage; }
  void SetPage(CScriptableObject* page) { m_pPage = page; }

  // The window that page changes and the end of the program go to; null
  // when scripts run without one (their commands then do nothing).
  CWindowCommands* Window() const { return m_pWindow; }
  void SetWindow(CWindowCommands* window) { m_pWindow = window; }

  // Documents, programs, sound, messages, registration, drags and cookies;
  // null when scripts run without a system (those actions then do nothing).
  CSystemServices* Services() const { return m_pServices; }
  void SetServices(CSystemServices* services) { m_pServices = services; }

  // Told about every executed item and its result code (for authors tracing
  // a project); empty by default.
  using Trace = std::function<void(const CScriptItem& item, int code)>;
  const Trace& TraceItems() const { return m_trace; }
  void SetTrace(Trace trace) { m_trace = std::move(trace); }

  // Scripts running inside each other right now (ExecuteGlobalScript, events
  // of controls that a script's call fired).
  int& ScriptDepth() { return m_nScriptDepth; }

 private:
  CVariableStores m_variables;
  CIdManager m_ids;
  CScriptItemFactory m_items;
  CProjectFolders m_folders;
  CRegistryStore* m_pRegistry = nullptr;
  CScriptableObject* m_pPage = nullptr;
  CWindowCommands* m_pWindow = nullptr;
  CSystemServices* m_pServices = nullptr;
  Trace m_trace;
  int m_nScriptDepth = 0;
};

}  // namespace autorun
