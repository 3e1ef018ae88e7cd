// Data-file lookups and updates over arbitrary text. The first line names
// the section, the second the key; the rest is the data file.
#include <climits>
#include <cstdint>
#include <string>

#include "DataFile.h"
#include "FuzzFile.h"

using namespace autorun;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> lines;
  size_t start = 0;
  // The `<=` bound makes empty text give one empty line, so lines[0] always exists, and a trailing
  // newline adds a last empty line: "s\nk\n" gives "s", "k", "".
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  const std::string section = lines[0];
  const std::string key = lines.size() > 1 ? lines[1] : "";
  CDataFile file;
  // std::min keeps the start inside the vector; with fewer than three lines the data file is
  // empty.
  file.SetLines(std::vector<std::string>(lines.begin() + std::min<size_t>(2, lines.size()), lines.end()));

  std::string s;
  int n = 0;
  std::int16_t shortValue = 0;
  double d = 0;
  bool b = false;
  file.GetString(section, key, s);
  file.GetInt(section, key, n);
  // GetDecimal reads into the same n that GetInt filled, and SetInt below writes n back.
  file.GetDecimal(section, key, n);
  file.GetShort(section, key, shortValue);
  file.GetDouble(section, key, d);
  file.GetBool(section, key, b);
  file.GetText(section, key, s);
  for (const int code : {0, 1, 2, 3, 4, 5, 7, 8, 10, 11, 17, 18, 19, 22, 23, 24, 99}) {
    CVariant v;
    // Each value a code reads is copied under a sibling key and converted to every listed type;
    // the conversions are discarded.
    if (file.GetVariant(section, key, code, v)) {
      file.SetVariant(section, key + "_copy", v);
      for (const int to : {2, 3, 4, 5, 8, 11, 17, 18, 19, 22, 23}) {
        CVariant c = v;
        c.changeType(static_cast<VarType>(to));
      }
    }
  }
  size_t header = 0;
  std::string name;
  // Each pass resumes on the line after the header just found and stops when FindNextSection
  // returns false.
  for (size_t line = 0; file.FindNextSection(line, header, name); line = header + 1) {
    file.NumberedSections(name, 0, INT_MAX);
  }
  file.SetInt(section, key, n);
  file.SetString(section + "x", key, s);

  FuzzFile raw;
  if (raw.write(data, size)) {
    CDataFile plain;
    plain.ReadTextFile(raw.path());
  }
  return 0;
}
