/*
 * Maps script item type names to functions that build a fresh CScriptItem of the matching class.
 * The constructor registers 24 built-in names, and "SetVariable" and "Create Variable" both build
 * a CSetVariableAction. Create looks a name up and calls its creator, so every call returns a new
 * object that the caller owns. Names lists the registered keys in the std::map's sorted byte
 * order, not in registration order.
 */
#include "ScriptItemFactory.h"

#include "BlockActions.h"
#include "CallActiveXMethodAction.h"
#include "CookieActions.h"
#include "DocumentActions.h"
#include "DragAction.h"
#include "ExecuteGlobalScriptAction.h"
#include "InternalCommandAction.h"
#include "KeyValueFileActions.h"
#include "PlaySoundAction.h"
#include "PostMessageAction.h"
#include "ProgramActions.h"
#include "PropertyActions.h"
#include "VariableActions.h"

namespace autorun {

namespace {
// One instance per item class. It has no captures, so it converts directly to Creator and builds a
// default-constructed item each time it runs.
template <class Item>
std::unique_ptr<CScriptItem> make() {
  return std::make_unique<Item>();
}
}  // namespace

CScriptItemFactory::CScriptItemFactory() {
  Register("SetVariable", make<CSetVariableAction>);
  Register("Create Variable", make<CSetVariableAction>);
  Register("Modify Variable", make<CModifyVariableAction>);
  Register("IF/WHILE Statement", make<CIfWhileAction>);
  Register("ELSE Statement", make<CElseAction>);
  Register("ENDIF Statement", make<CEndIfAction>);
  Register("GetProperty", make<CGetPropertyAction>);
  Register("SetProperty", make<CSetPropertyAction>);
  Register("InternalCommand", make<CInternalCommandAction>);
  Register("ShellExecute", make<CShellExecuteAction>);
  Register("OpenFolder", make<COpenFolderAction>);
  Register("LaunchHtml", make<CLaunchHtmlAction>);
  Register("LaunchInternetExplorer", make<CLaunchInternetExplorerAction>);
  Register("RunProgram", make<CRunProgramAction>);
  Register("RegisterActiveX", make<CRegisterActiveXAction>);
  Register("PlaySound", make<CPlaySoundAction>);
  Register("PostMessage", make<CPostMessageAction>);
  Register("ExecuteGlobalScript", make<CExecuteGlobalScriptAction>);
  Register("DragFile", make<CDragAction>);
  Register("SaveToFile", make<CSaveToFileAction>);
  Register("ReadFromFile", make<CReadFromFileAction>);
  Register("SetCookie", make<CSetCookie>);
  Register("GetCookie", make<CGetCookie>);
  Register("CallActiveXMethod", make<CCallActiveXMethodAction>);
}

// operator[] inserts a missing name or overwrites an existing creator in place, which is how a
// later Register replaces an earlier one.
void CScriptItemFactory::Register(const std::string& typeName, Creator creator) {
  m_creators[typeName] = std::move(creator);
}

// Exact lookup. Each call runs the creator again, so two calls never share an item.
std::unique_ptr<CScriptItem> CScriptItemFactory::Create(const std::string& typeName) const {
  const auto it = m_creators.find(typeName);
  return it == m_creators.end() ? nullptr : it->second();
}

// Reading the keys of m_creators gives lexicographic order: "Create Variable" comes before
// "DragFile", whatever order the constructor used.
std::vector<std::string> CScriptItemFactory::Names() const {
  std::vector<std::string> names;
  for (const auto& [name, creator] : m_creators) names.push_back(name);
  return names;
}

}  // namespace autorun
