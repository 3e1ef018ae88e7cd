#pragma once
// Actions that open documents, folders and addresses in the user's programs.

#include <optional>
#include <string>

#include "Script.h"

namespace autorun {

// "ShellExecute": opens "path" as written.
class CShellExecuteAction : public CScriptItem {
 public:
  bool Load(CDataFile& data) override;
  int Execute(CScriptContext& context) override;

 private:
  std::string m_strPath;
};

// "OpenFolder": opens the folder "path" (project-relative paths resolved).
class COpenFolderAction : public CScriptItem {
 public:
  bool Load(CDataFile& data) override;
  int Execute(CScriptContext& context) override;

 private:
  std::string m_strPath;
};

// "LaunchHtml": opens the address held by the string variable "variableName",
// else "path", with variable references expanded.
class CLaunchHtmlAction : public CScriptItem {
 public:
  bool Load(CDataFile& data) override;
  int Execute(CScriptContext& context) override;

 protected:
  // The variable's text when it is a string variable, else the path;
  // expanded. Nothing when the expansion is too long.
  std::optional<std::string> Target(CScriptContext& context) const;

 private:
  std::string m_strVariableName;
  std::string m_strPath;
};

// "LaunchInternetExplorer": the same target in the user's browser, with
// backslashes turned into slashes.
class CLaunchInternetExplorerAction : public CLaunchHtmlAction {
 public:
  int Execute(CScriptContext& context) override;
};

}  // namespace autorun
