#pragma once
// Case-insensitive comparison of ASCII letters, as the C library's _stricmp
// does in the "C" locale: bytes above 0x7F compare as they are.

#include <string_view>

namespace autorun {

namespace ascii {

inline char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

inline bool equalsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

inline bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && equalsNoCase(text.substr(0, prefix.size()), prefix);
}

inline bool containsNoCase(std::string_view text, std::string_view part) {
  for (size_t i = 0; i + part.size() <= text.size(); ++i) {
    if (equalsNoCase(text.substr(i, part.size()), part)) return true;
  }
  return false;
}

}  // namespace ascii

}  // namespace autorun
