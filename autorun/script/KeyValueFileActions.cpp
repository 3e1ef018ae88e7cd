#include "KeyValueFileActions.h"

#include <cstdlib>
#include <filesystem>

#include "Cp1252.h"
#include "DataFile.h"
#include "ProjectPath.h"
#include "ScriptContext.h"

namespace autorun {

namespace {

// The temporary folder with its trailing separator, as the system names it.
std::string temporaryFolder() {
  const char* tmp = std::getenv("TMPDIR");
  std::string folder = cp1252::fromUtf8(tmp && *tmp ? tmp : "/tmp");
  if (folder.back() != '/') folder += '/';
  return folder;
}

// A value read at run time may hold line breaks, which would start new lines
// (keys, sections) of the file: they are written as blanks.
std::string oneLine(std::string text) {
  for (char& c : text) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return text;
}

}  // namespace

bool CKeyValueFileAction::Load(CDataFile& data) {
  bool useTempDir = false;
  data.GetBool(m_strSection, "useTemDir", useTempDir);
  data.GetString(m_strSection, "path", m_strPath);
  data.GetString(m_strSection, "key", m_strKey);
  data.GetString(m_strSection, "variable", m_strVariable);
  m_strPath = useTempDir ? temporaryFolder() + m_strPath + ".mvs" : ResolvePath(m_strPath);
  return CScriptItem::Load(data);
}

bool CKeyValueFileAction::ReadFile(CDataFile& file) const {
  const std::filesystem::path path(projectpath::nativeName(m_strPath));
  std::error_code error;
  if (!std::filesystem::exists(path, error)) return !error;
  if (!std::filesystem::is_regular_file(path, error) || std::filesystem::file_size(path, error) > kMaxFileSize ||
      error)
    return false;
  file.ReadTextFile(path.string());
  return true;
}

bool CSaveToFileAction::Load(CDataFile& data) {
  data.GetString(m_strSection, "value", m_strValue);
  return CKeyValueFileAction::Load(data);
}

int CSaveToFileAction::Execute(CScriptContext& context) {
  // Without a system (a fuzzer, a check of the scripts alone) nothing is written.
  if (!context.Services()) return itemresult::Ok;
  CDataFile file;
  if (!ReadFile(file)) return itemresult::Ok;  // a file that is not ours stays as it is
  if (!m_strVariable.empty()) {
    if (const CVariable* variable = context.Variables().Lookup(m_strVariable)) {
      CVariant value = variable->m_value;
      if (value.type() == VarType::String) value = CVariant::string(oneLine(value.text()));
      file.SetVariant(kSection, m_strKey, value);
    }
  } else {
    file.SetString(kSection, m_strKey, m_strValue);
  }
  // A failed write leaves the previous file as it was; the script goes on.
  file.WriteTextFile(projectpath::nativeName(m_strPath), 0600);
  return itemresult::Ok;
}

int CReadFromFileAction::Execute(CScriptContext& context) {
  CDataFile file;
  std::string text;
  if (ReadFile(file)) file.GetString(kSection, m_strKey, text);
  CVariable* variable = context.Variables().Lookup(m_strVariable);
  if (!variable) return itemresult::Ok;
  CVariant value = CVariant::string(text);
  value.changeType(variable->m_value.type());  // a failed change stores the text
  variable->m_value = value;
  return itemresult::Ok;
}

}  // namespace autorun
