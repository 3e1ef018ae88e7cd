/*
 * Reads and writes single keys of small key-value files for scripts. Load fixes the file's full
 * path once. Each Execute checks the temporary folder, then reads the whole file through ReadFile,
 * which rejects anything not made only of blank, header, comment and key lines. Saving changes the
 * one key and hands the whole file to the system to write, while reading takes the key's text and
 * converts it to the variable's type.
 */
#include "KeyValueFileActions.h"

#include <filesystem>

#include "DataFile.h"
#include "PrivateFolder.h"
#include "ProjectPath.h"
#include "RegularFile.h"
#include "ScriptContext.h"
#include "SystemServices.h"

namespace autorun {

namespace {

// Lines that a key-value file may hold besides key lines.
bool isBlank(const std::string& line) {
  // Spaces and tabs only; an empty line counts too, which is what lets the later checks look at a
  // line's first and last character.
  return line.find_first_not_of(" \t") == std::string::npos;
}
bool isHeader(const std::string& line) {
  // At least three characters, so "[]" is no header but "[a]" is.
  return line.size() > 2 && line.front() == '[' && line.back() == ']';
}
bool isComment(const std::string& line) {
  return line.front() == ';' || line.front() == '#';
}
bool isKeyLine(const std::string& line) {
  // A key line needs " = " with something before it: "a = 1" passes, while " = 1" (separator at 0)
  // and "a=1" do not.
  const size_t separator = line.find(" = ");
  return separator != std::string::npos && separator > 0;
}

bool breaksLines(const std::string& text) {
  return text.find_first_of("\r\n") != std::string::npos;
}

}  // namespace

bool CKeyValueFileAction::Load(CDataFile& data) {
  data.GetBool(m_strSection, "useTemDir", m_bUseTempDir);
  data.GetString(m_strSection, "path", m_strPath);
  data.GetString(m_strSection, "key", m_strKey);
  data.GetString(m_strSection, "variable", m_strVariable);
  // The temporary path joins the folder's text, the raw "path" and ".mvs" with no resolving;
  // without a context it is just "path" plus ".mvs".
  if (m_bUseTempDir) {
    const CScriptContext* context = Context();
    m_strPath = (context ? context->Folders().TemporaryDir() : std::string()) + m_strPath + ".mvs";
  } else {
    m_strPath = ResolvePath(m_strPath);
  }
  return CScriptItem::Load(data);
}

bool CKeyValueFileAction::IsKeyValueText(const CDataFile& file) {
  for (const std::string& line : file.Lines()) {
    // isBlank must come first: it is the only test that accepts an empty line, so the others only
    // ever call front() on a nonempty one.
    if (!isBlank(line) && !isHeader(line) && !isComment(line) && !isKeyLine(line)) return false;
  }
  return true;
}

bool CKeyValueFileAction::TemporaryFolderUsable(CScriptContext& context) const {
  if (!m_bUseTempDir) return true;
  std::string reason;
  if (privatefolder::ensure(projectpath::nativeName(context.Folders().TemporaryDir()), reason)) return true;
  context.Tell(m_strName + " does not use the temporary folder: " + reason);
  return false;
}

bool CKeyValueFileAction::ReadFile(CDataFile& file) const {
  const std::string path = projectpath::nativeName(m_strPath);
  std::error_code error;
  // Only a clear "does not exist" counts as an empty file; when the check itself fails the file is
  // still read, and a failed read gives false.
  if (!std::filesystem::exists(path, error) && !error) return true;
  std::string text;
  if (!regularfile::readAll(path, kMaxFileSize, text)) return false;
  file.AddTextLines(text);
  return IsKeyValueText(file);
}

bool CSaveToFileAction::Load(CDataFile& data) {
  data.GetString(m_strSection, "value", m_strValue);
  return CKeyValueFileAction::Load(data);
}

int CSaveToFileAction::Execute(CScriptContext& context) {
  // Without a system (a fuzzer, a check of the scripts alone) nothing is written.
  CSystemServices* system = context.Services();
  if (!system) return itemresult::Ok;
  if (!context.Folders().MayWrite(m_strPath)) {
    context.Tell(
        "SaveToFile may not write \"" + m_strPath +
        "\": a project writes only in its own folder, the temporary folder and autorun's data folder");
    return itemresult::TargetMissing;
  }
  // A named variable that is not found sets no key below; the file is still written back with the
  // lines it was read with.
  const CVariable* variable = m_strVariable.empty() ? nullptr : context.Variables().Lookup(m_strVariable);
  // A key or value that would start lines (keys, sections) of its own is refused.
  const bool valueBreaks =
      variable ? variable->m_value.type() == VarType::String && breaksLines(variable->m_value.text())
               : m_strVariable.empty() && breaksLines(m_strValue);
  // Only string values are checked for line breaks; a key such as "[x" or "a=b" is refused, as is
  // one holding a carriage return or line feed.
  if (breaksLines(m_strKey) || m_strKey.find('=') != std::string::npos || m_strKey.starts_with('[') ||
      valueBreaks) {
    context.Tell("SaveToFile refuses the key \"" + m_strKey +
                 "\": a key or value with a line break, a key with '=' or "
                 "one starting with '[' would change the file's structure");
    return itemresult::TargetMissing;
  }
  if (!TemporaryFolderUsable(context)) return itemresult::TargetMissing;
  CDataFile file;
  if (!ReadFile(file)) {
    context.Tell("SaveToFile leaves \"" + m_strPath + "\" alone: it is no key-value file");
    return itemresult::TargetMissing;
  }
  if (variable)
    file.SetVariant(kSection, m_strKey, variable->m_value);
  else if (m_strVariable.empty())
    file.SetString(kSection, m_strKey, m_strValue);
  if (!system->WriteKeyValueFile(m_strPath, file)) {
    context.Tell("SaveToFile could not write \"" + m_strPath + "\"; the previous file is as it was");
    return itemresult::TargetMissing;
  }
  return itemresult::Ok;
}

int CReadFromFileAction::Execute(CScriptContext& context) {
  if (!TemporaryFolderUsable(context)) return itemresult::TargetMissing;
  // A file that is no key-value file reads as a missing one.
  CDataFile file;
  std::string text;
  // A rejected file is never searched, so the variable then gets empty text; a variable that does
  // not exist makes the item a silent success.
  if (ReadFile(file)) file.GetString(kSection, m_strKey, text);
  CVariable* variable = context.Variables().Lookup(m_strVariable);
  if (!variable) return itemresult::Ok;
  CVariant value = CVariant::string(text);
  value.changeType(variable->m_value.type());  // a failed change stores the text
  variable->m_value = value;
  return itemresult::Ok;
}

}  // namespace autorun
