#pragma once
// Blanks around the items of the old text files (INI, old stacks), as the C
// library's isspace sees them in the "C" locale.

#include <string_view>

namespace label {

inline bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

inline std::string_view trimmedRight(std::string_view s) {
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

inline std::string_view trimmed(std::string_view s) {
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  return trimmedRight(s);
}

}  // namespace label
