/*
 * Starts programs and registers controls through the system services. RunProgram takes its program
 * and parameters from the item's keys, or with the registry flag from two registry values read at
 * each run, then resolves the program path and splits the parameters into words. RegisterActiveX
 * fixes its file path at load time, may copy the file into the controls folder, then picks program
 * or library registration by the file name.
 */
#include "ProgramActions.h"

#include <filesystem>

#include "AsciiCase.h"
#include "DataFile.h"
#include "ProjectPath.h"
#include "RegistryStore.h"
#include "ScriptContext.h"
#include "SystemServices.h"

namespace autorun {

namespace {

// Registry values longer than this do not fit the buffer projects were made for.
constexpr size_t kMaxRegistryText = 259;

std::string readRegistry(const CScriptContext& context, const std::string& key, const std::string& valueName) {
  const CRegistryStore* registry = context.Registry();
  std::string text;
  // A missing store, a failed read or a value over 259 characters all give empty text, which for
  // the program means nothing is run.
  if (!registry || !registry->ReadString(key, valueName, text) || text.size() > kMaxRegistryText) return {};
  return text;
}

bool fileExists(const std::string& path) {
  std::error_code error;
  return std::filesystem::exists(projectpath::nativeName(path), error);
}

}  // namespace

std::vector<std::string> CRunProgramAction::SplitParameters(const std::string& parameters) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false, quoted = false;
  for (const char c : parameters) {
    // A quote toggles quoting and marks a word even when nothing else follows, so `x ""` gives the
    // words "x" and "", and `a"b c"d` gives "ab cd".
    if (c == '"') {
      quoted = !quoted;
      inWord = true;
    } else if ((c == ' ' || c == '\t') && !quoted) {
      if (inWord) words.push_back(std::move(word));
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(std::move(word));
  return words;
}

bool CRunProgramAction::Load(CDataFile& data) {
  std::string flag;
  data.GetString(m_strSection, "flag", flag);
  m_bRegistry = flag == "registry";
  if (m_bRegistry) {
    data.GetString(m_strSection, "registryKey", m_strRegistryKey);
    data.GetString(m_strSection, "registryValueName", m_strProgramValue);
    data.GetString(m_strSection, "paramRegistryValueName", m_strParameterValue);
  } else {
    data.GetString(m_strSection, "path", m_strPath);
    data.GetString(m_strSection, "parameters", m_strParameters);
  }
  return CScriptItem::Load(data);
}

int CRunProgramAction::Execute(CScriptContext& context) {
  CSystemServices* system = context.Services();
  if (!system) return itemresult::Ok;
  // Registry values are read when the program starts, so that a value an
  // installer has just written is seen.
  const std::string program = m_bRegistry ? readRegistry(context, m_strRegistryKey, m_strProgramValue) : m_strPath;
  const std::string parameters = m_bRegistry ? readRegistry(context, m_strRegistryKey, m_strParameterValue) : m_strParameters;
  // An empty program, from either source, runs nothing and still succeeds.
  if (!program.empty()) system->Run(context.Folders().Resolve(program), SplitParameters(parameters));
  return itemresult::Ok;
}

bool CRegisterActiveXAction::Load(CDataFile& data) {
  data.GetString(m_strSection, "Filename", m_strFilename);
  data.GetBool(m_strSection, "Unregister", m_bUnregister);
  data.GetBool(m_strSection, "CopyToSystem", m_bCopyToSystem);
  CScriptContext* context = Context();
  CSystemServices* system = context ? context->Services() : nullptr;
  // An empty name is loaded as it is and makes Execute report the target missing.
  if (m_strFilename.empty()) return CScriptItem::Load(data);
  // A control that was copied to the system is unregistered from there.
  if (m_bCopyToSystem && m_bUnregister) {
    if (system) m_strFilename = system->ControlsFolder() + projectpath::fileName(m_strFilename);
  } else {
    m_strFilename = ResolvePath(m_strFilename);
  }
  return CScriptItem::Load(data);
}

int CRegisterActiveXAction::Execute(CScriptContext& context) {
  if (m_strFilename.empty()) return itemresult::TargetMissing;
  CSystemServices* system = context.Services();
  if (!system) return itemresult::Ok;
  if (m_bCopyToSystem && !m_bUnregister) {
    if (!fileExists(m_strFilename)) return itemresult::TargetMissing;
    const std::string copy = system->ControlsFolder() + projectpath::fileName(m_strFilename);
    system->CopyFile(m_strFilename, copy);  // a control already there is registered as it is
    // From here the member names the copy, so registration, and any later run of this item, use
    // the controls folder path.
    m_strFilename = copy;
  }
  // ".exe" anywhere after the first character marks a program.
  const bool program = m_strFilename.size() > 1 && ascii::containsNoCase(std::string_view(m_strFilename).substr(1), ".exe");
  const bool ok = program ? system->RunServerRegistration(m_strFilename, m_bUnregister)
                          : system->CallLibraryRegistration(m_strFilename, m_bUnregister);
  return ok ? itemresult::Ok : itemresult::TargetMissing;
}

}  // namespace autorun
