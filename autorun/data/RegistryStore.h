#pragma once
// Registry values that projects name (HKEY_CURRENT_USER\<key>): one small
// interface, so that the engine reads them the same way on every platform.

#include <cstdint>
#include <string>
#include <vector>

namespace autorun {

class CRegistryStore {
 public:
  virtual ~CRegistryStore() = default;

  // True when the key exists. Key paths use '\' (or '/') between parts and
  // compare case-insensitively, like registry keys.
  virtual bool HasKey(const std::string& keyPath) const = 0;
  // A string value; false when the key or value is missing or not a string.
  virtual bool ReadString(const std::string& keyPath, const std::string& valueName,
                          std::string& out) const = 0;
  // A DWORD value; false when the key or value is missing or not a DWORD.
  virtual bool ReadDword(const std::string& keyPath, const std::string& valueName,
                         std::uint32_t& out) const = 0;
};

// The Linux store: one INI-like file per user in which each key path is a
// group and each value a line, for example
//
//   [Software\Vexo\Demo]
//   InstallDir=/opt/demo
//   AppBar=dword:00000001
//
// Names and values lose the blanks around them. Values written "dword:" and
// eight hex digits are DWORDs, all others strings.
// Lines starting with ';' or '#' are comments. The file is read at each query,
// so values changed while the program runs are seen.
class CIniRegistryStore : public CRegistryStore {
 public:
  explicit CIniRegistryStore(std::string path) : m_strPath(std::move(path)) {}

  // $XDG_CONFIG_HOME/Vexo/registry.ini, or ~/.config/Vexo/registry.ini.
  static std::string DefaultPath();

  struct Value {
    std::string name;
    std::string text;
  };
  struct Key {
    std::string path;  // normalised: '\' separators, none at either end
    std::vector<Value> values;
  };
  // The keys of a file's text, in file order.
  static std::vector<Key> Parse(const std::string& text);
  static std::string NormaliseKeyPath(const std::string& keyPath);

  bool HasKey(const std::string& keyPath) const override;
  bool ReadString(const std::string& keyPath, const std::string& valueName, std::string& out) const override;
  bool ReadDword(const std::string& keyPath, const std::string& valueName, std::uint32_t& out) const override;

 private:
  std::vector<Key> LoadKeys() const;
  // The raw text of a value; false when the key or value is missing.
  bool ReadValue(const std::string& keyPath, const std::string& valueName, std::string& out) const;

  std::string m_strPath;
};

}  // namespace autorun
