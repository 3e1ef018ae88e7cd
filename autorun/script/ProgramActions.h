#pragma once
// Actions that start programs: "RunProgram" and the registration of controls.

#include <string>
#include <vector>

#include "Script.h"

namespace autorun {

// "RunProgram": starts "path" with "parameters", or with flag "registry" the
// program and parameters held by two registry values.
class CRunProgramAction : public CScriptItem {
 public:
  bool Load(CDataFile& data) override;
  int Execute(CScriptContext& context) override;

  // The words of a parameter text: blanks and tabs separate them, double
  // quotes keep blanks inside a word and are dropped.
  static std::vector<std::string> SplitParameters(const std::string& parameters);

 private:
  bool m_bRegistry = false;
  std::string m_strRegistryKey;
  std::string m_strProgramValue;    // registry: the value naming the program
  std::string m_strParameterValue;  // registry: the value holding the parameters
  std::string m_strPath;
  std::string m_strParameters;
};

// "RegisterActiveX": registers (or unregisters) a control: a program whose
// name holds ".exe" is run with "/REGSERVER" or "/UNREGSERVER", a library
// gets its DllRegisterServer or DllUnregisterServer called. With
// "CopyToSystem" the file is first copied into the controls folder.
class CRegisterActiveXAction : public CScriptItem {
 public:
  bool Load(CDataFile& data) override;
  // 0, or 6 when the file is missing or the registration fails.
  int Execute(CScriptContext& context) override;

  const std::string& Filename() const { return m_strFilename; }

 private:
  std::string m_strFilename;
  bool m_bUnregister = false;
  bool m_bCopyToSystem = false;
};

}  // namespace autorun
