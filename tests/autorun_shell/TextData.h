#pragma once
// Builds data files from text in tests: one line per '\n'.

#include <string>
#include <string_view>

#include "DataFile.h"

inline CDataFile dataFrom(std::string_view text) {
  CDataFile data;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    data.AddLine(std::string(text.substr(start, end - start)));
    start = end + 1;
  }
  return data;
}
