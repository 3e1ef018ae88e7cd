#pragma once
// "SaveToFile" and "ReadFromFile": small key-value files in the data-file
// syntax, all keys in the section "Vexo Archive". With "useTemDir" the file
// is "path" with ".mvs" in the user's private temporary folder. A project
// writes only inside its own folder tree, that temporary folder and
// autorun's data folder, and rewrites only files that are key-value files.

#include <cstdint>
#include <string>

#include "Script.h"

namespace autorun {

class CDataFile;

class CKeyValueFileAction : public CScriptItem {
 public:
  static constexpr const char* kSection = "Vexo Archive";
  // Larger files are not read as key-value files (and so never replaced).
  static constexpr std::uintmax_t kMaxFileSize = 1 << 20;

  bool Load(CDataFile& data) override;
  const std::string& Path() const { return m_strPath; }

  // True when every line is blank, a section header, a comment or a key line.
  static bool IsKeyValueText(const CDataFile& file);

 protected:
  // With useTemDir: makes the user's private temporary folder when it is
  // missing; false, told to the context, when the folder there is not the
  // user's alone (it is then neither read nor written).
  bool TemporaryFolderUsable(CScriptContext& context) const;
  // The file's lines; a missing file reads as empty. False when the file
  // exists but is no key-value file (not a regular file, too large, other lines).
  bool ReadFile(CDataFile& file) const;

  bool m_bUseTempDir = false;
  std::string m_strPath;
  std::string m_strKey;
  std::string m_strVariable;
};

// Writes the variable's value (or the literal "value" when no variable is
// named) under the key; the file is written for the user alone.
class CSaveToFileAction : public CKeyValueFileAction {
 public:
  bool Load(CDataFile& data) override;
  int Execute(CScriptContext& context) override;

 private:
  std::string m_strValue;
};

// Reads the key's text into the variable, changed to the variable's type.
class CReadFromFileAction : public CKeyValueFileAction {
 public:
  int Execute(CScriptContext& context) override;
};

}  // namespace autorun
