/*
 * Reads registry values from an INI-like file, once for every query. LoadKeys reads the whole
 * file, Parse splits it into key groups in file order, and ReadValue returns the first value whose
 * key and name match without regard to case. ReadString and ReadDword then sort the values by
 * whether parseDword accepts them. The only state is the file path.
 */
#include "RegistryStore.h"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "AsciiCase.h"

namespace autorun {

namespace {

const char kDwordPrefix[] = "dword:";

std::string trimmed(const std::string& s) {
  size_t first = 0, last = s.size();
  while (first < last && (s[first] == ' ' || s[first] == '\t')) ++first;
  while (last > first && (s[last - 1] == ' ' || s[last - 1] == '\t')) --last;
  return s.substr(first, last - first);
}

bool parseDword(const std::string& text, std::uint32_t& out) {
  // This takes exactly the prefix and eight hex digits, with the prefix in any case:
  // "dword:0000001F" gives 31.
  if (text.size() != 6 + 8 || !ascii::startsWithNoCase(text, kDwordPrefix)) return false;
  auto [ptr, ec] = std::from_chars(text.data() + 6, text.data() + text.size(), out, 16);
  // The end check refuses any character that is not a hex digit.
  return ec == std::errc() && ptr == text.data() + text.size();
}

}  // namespace

std::string CIniRegistryStore::DefaultPath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::string base;
  if (config && *config) {
    base = config;
  } else {
    const char* home = std::getenv("HOME");
    // Without HOME the path starts at "/.config".
    base = std::string(home ? home : "") + "/.config";
  }
  return base + "/Vexo/registry.ini";
}

// '/' becomes '\' and empty parts vanish: "/Software//Vexo/" gives "Software\Vexo".
std::string CIniRegistryStore::NormaliseKeyPath(const std::string& keyPath) {
  std::string path;
  for (const char c : keyPath) {
    const char sep = (c == '/') ? '\\' : c;
    if (sep == '\\' && (path.empty() || path.back() == '\\')) continue;  // no empty parts
    path += sep;
  }
  if (!path.empty() && path.back() == '\\') path.pop_back();
  return path;
}

std::vector<CIniRegistryStore::Key> CIniRegistryStore::Parse(const std::string& text) {
  std::vector<Key> keys;
  size_t start = 0;
  // The '<=' takes a last line with no newline; a trailing newline adds an empty line, which is
  // skipped.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    line = trimmed(line);
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line.front() == '[' && line.back() == ']' && line.size() >= 2) {
      keys.push_back({NormaliseKeyPath(line.substr(1, line.size() - 2)), {}});
      continue;
    }
    const size_t eq = line.find('=');
    if (eq == std::string::npos || keys.empty()) continue;  // values outside a key are ignored
    // The line is split at the first '=', so a value may itself contain '='.
    keys.back().values.push_back({trimmed(line.substr(0, eq)), trimmed(line.substr(eq + 1))});
  }
  return keys;
}

std::vector<CIniRegistryStore::Key> CIniRegistryStore::LoadKeys() const {
  std::ifstream in(m_strPath, std::ios::binary);
  // A missing or unreadable file has no keys, so every lookup fails.
  if (!in) return {};
  return Parse(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
}

bool CIniRegistryStore::ReadValue(const std::string& keyPath, const std::string& valueName,
                                  std::string& out) const {
  const std::string wanted = NormaliseKeyPath(keyPath);
  // A key path may appear in several groups; the search goes on through all of them in file order.
  for (const Key& key : LoadKeys()) {
    if (!ascii::equalsNoCase(key.path, wanted)) continue;
    for (const Value& value : key.values) {
      if (ascii::equalsNoCase(value.name, valueName)) {
        out = value.text;
        return true;
      }
    }
  }
  return false;
}

bool CIniRegistryStore::HasKey(const std::string& keyPath) const {
  const std::string wanted = NormaliseKeyPath(keyPath);
  for (const Key& key : LoadKeys()) {
    if (ascii::equalsNoCase(key.path, wanted)) return true;
  }
  return false;
}

bool CIniRegistryStore::ReadString(const std::string& keyPath, const std::string& valueName,
                                   std::string& out) const {
  std::string text;
  std::uint32_t dword = 0;
  // A value in dword form is never a string, so each value reads as exactly one type; out stays
  // untouched on failure.
  if (!ReadValue(keyPath, valueName, text) || parseDword(text, dword)) return false;
  out = std::move(text);
  return true;
}

bool CIniRegistryStore::ReadDword(const std::string& keyPath, const std::string& valueName,
                                  std::uint32_t& out) const {
  std::string text;
  std::uint32_t dword = 0;
  if (!ReadValue(keyPath, valueName, text) || !parseDword(text, dword)) return false;
  out = dword;
  return true;
}

}  // namespace autorun
