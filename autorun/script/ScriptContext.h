#pragma once
// What scripts reach while they load and run: the variable stores, the id
// table, the item factory, the project's folders, the registry store, the
// page, the window and the system. The document owns one for the whole run
// and is the root that its objects find it through (CElement::Context);
// items get it as the argument of Execute.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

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

  using Report = std::function<void(const std::string& message)>;

  // Told, for authors tracing a project, what happens besides the items:
  // each event fired and whether a script ran for it, files and controls
  // that are missing, scripts cut short. Empty by default.
  void SetNotes(Report notes) { m_notes = std::move(notes); }
  bool Tracing() const { return static_cast<bool>(m_notes); }
  void Note(const std::string& message) const {
    if (m_notes) m_notes(message);
  }

  // Told what the program refused a project (a script stopped, a file not
  // written); the program writes it to standard error.
  void SetReport(Report report) { m_report = std::move(report); }
  void Tell(const std::string& message) const;

  // The work one event's run may do: the event's script with every script
  // it fires (ExecuteGlobalScript, events of controls its calls cause).
  struct Budget {
    std::int64_t items = 10'000'000;
    std::chrono::milliseconds time{5000};
  };
  void SetBudget(Budget budget) { m_budget = budget; }

  // A script starts: false when it may not run, because scripts already run
  // too deep inside each other or the run's budget is spent. A script that
  // starts outside any other starts a new run with the whole budget.
  bool BeginScript(const std::string& name);
  void EndScript() { --m_nScriptDepth; }
  // One more item of the run: false once the run's budget is spent (told
  // once); the scripts of the run then stop.
  bool SpendItem() {
    if (++m_nItems <= m_budget.items && ((m_nItems & kClockEvery) != 0 || WithinTime())) return true;
    return Exhausted();
  }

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
  Report m_report;
  Report m_notes;

  static constexpr std::int64_t kClockEvery = 255;  // items between looks at the clock
  bool WithinTime() const { return std::chrono::steady_clock::now() - m_runStart <= m_budget.time; }
  bool Exhausted();

  Budget m_budget;
  int m_nScriptDepth = 0;
  std::int64_t m_nItems = 0;
  std::chrono::steady_clock::time_point m_runStart;
  std::string m_strRunName;  // the script that began the run
  bool m_bSpent = false;
};

}  // namespace autorun
