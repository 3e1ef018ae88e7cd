/*
 * Keeps registry string values in a map keyed by key path and value name: setString stores one,
 * HasKey and ReadString answer from the map, and every DWORD read fails.
 */
#pragma once
// Registry values for tests, held in memory.

#include <map>
#include <utility>

#include "RegistryStore.h"

namespace autorun {

class FakeRegistry : public CRegistryStore {
 public:
  void setString(const std::string& key, const std::string& name, const std::string& value) {
    m_strings[{key, name}] = value;
  }

  // A key exists as soon as one value is set under it; the path must match exactly, letter case
  // included.
  bool HasKey(const std::string& keyPath) const override {
    for (const auto& [id, value] : m_strings) {
      if (id.first == keyPath) return true;
    }
    return false;
  }
  bool ReadString(const std::string& keyPath, const std::string& valueName, std::string& out) const override {
    const auto it = m_strings.find({keyPath, valueName});
    if (it == m_strings.end()) return false;
    out = it->second;
    return true;
  }
  bool ReadDword(const std::string&, const std::string&, std::uint32_t&) const override { return false; }

 private:
  std::map<std::pair<std::string, std::string>, std::string> m_strings;
};

}  // namespace autorun
