/*
 * Holds a data file as a vector of lines and answers typed key lookups and updates on it. Each
 * lookup goes through Find: FindSection consults a header-to-line index that is rebuilt lazily
 * after any change, FindKey then scans only the lines of that section, and the observer is told
 * the outcome before the text is parsed into the wanted type. Updates go through SetLine, which
 * must clear m_bIndexed whenever header-shaped lines appear or lines shift, because the index
 * stores line positions. Loading appends lines from a container entry via CZezStream or from a
 * plain file, and writing goes through safewrite.
 */
#include "DataFile.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <system_error>

#include "AsciiCase.h"
#include "Cp1252.h"
#include "ProjectPath.h"
#include "RegularFile.h"
#include "SafeWrite.h"
#include "ZezStream.h"

namespace autorun {

namespace {

// Space, tab, LF, VT, FF and CR, the same set isspace accepts in the "C" locale.
bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// strtol with base 0 as the project's tools read numbers: a 32-bit long,
// saturated on overflow, digits up to the first invalid character.
int parseBasePrefix(const std::string& text) {
  // Sign handling comes first, so "-0x10" gives -16 and " +12" gives 12.
  size_t i = 0;
  while (i < text.size() && isSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int base = 10;
  if (i < text.size() && text[i] == '0') {
    // Hexadecimal only when a hex digit follows the "0x"; "0x" alone or "0xg" stays octal, reads
    // the '0' and stops at 'x', giving 0.
    const bool hex = i + 2 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
                     std::isxdigit(static_cast<unsigned char>(text[i + 2]));
    if (hex) {
      base = 16;
      i += 2;
    } else {
      // The leading '0' is not skipped, so it is read as a digit: "010" gives 8, "08" gives 0
      // because '8' ends the digits.
      base = 8;
    }
  }
  std::int64_t value = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    int digit;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (c >= 'a' && c <= 'z') digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'Z') digit = c - 'A' + 10;
    else break;
    // A letter or digit outside the base ends the number, so "12abc" gives 12 and "0x1G" gives 1.
    if (digit >= base) break;
    value = value * base + digit;
    // The cap of INT_MAX + 1 keeps the int64 from overflowing and still lets "-2147483648" reach
    // INT_MIN; "99999999999" is capped and then returns INT_MAX.
    if (value > static_cast<std::int64_t>(INT_MAX) + 1) value = static_cast<std::int64_t>(INT_MAX) + 1;
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

// atoi: decimal digits only, saturated to int.
int parseDecimal(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && isSpace(text[i])) ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    // The sign must be followed at once by a digit: "- 5", "+" and "-x" all give 0.
    if (i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9') {
      // from_chars takes a '-' but no '+'.
      if (text[i] == '+') ++i;
    } else {
      return 0;
    }
  }
  const char* first = text.data() + i;
  const char* last = text.data() + text.size();
  std::int64_t value = 0;
  auto [ptr, ec] = std::from_chars(first, last, value);
  // from_chars reports out of range for anything beyond 64 bits; the sign alone then picks the
  // end, so "-99999999999999999999" gives INT_MIN.
  if (ec == std::errc::result_out_of_range) return *first == '-' ? INT_MIN : INT_MAX;
  // No digit at all, as in "abc", gives 0; trailing characters are ignored, so "42px" gives 42.
  if (ec != std::errc()) return 0;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

// atof in the "C" locale, whatever locale the process runs in.
double parseReal(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && isSpace(text[i])) ++i;
  // Only '+' is skipped, since from_chars takes a leading '-' but no '+'.
  if (i < text.size() && text[i] == '+') ++i;
  double value = 0;
  // from_chars leaves value unchanged on failure or out of range, so "abc" and "1e999" both give
  // 0; it stops at the first character it cannot use, so "2.5cm" gives 2.5.
  std::from_chars(text.data() + i, text.data() + text.size(), value);
  return value;
}

}  // namespace

bool CDataFile::IsSectionHeader(const std::string& line) {
  // "[]" is not a header: the brackets must enclose at least one character.
  return line.size() > 2 && line.front() == '[' && line.back() == ']';
}

void CDataFile::SetLines(std::vector<std::string> lines) {
  m_lines = std::move(lines);
  // Any new set of lines makes the header index stale.
  m_bIndexed = false;
}

void CDataFile::AddLine(std::string line) {
  m_lines.push_back(std::move(line));
  m_bIndexed = false;
}

// Const lookups rebuild the index through the mutable members; any code that changes m_lines must
// clear m_bIndexed first.
void CDataFile::EnsureIndexed() const {
  if (!m_bIndexed) {
    // Every line that could equal a "[name]" header; the first of a text wins.
    m_headerIndex.clear();
    // The key is the whole line with its brackets, so FindSection matches section names
    // case-sensitively.
    for (size_t i = 0; i < m_lines.size(); ++i) {
      const std::string& line = m_lines[i];
      if (line.size() >= 2 && line.front() == '[' && line.back() == ']')
        m_headerIndex.emplace(line, static_cast<long>(i));
    }
    m_bIndexed = true;
  }
}

// Builds "[name]" to match the stored header text; a section name "Main" finds the line "[Main]"
// but not "[main]".
long CDataFile::FindSection(const std::string& section) const {
  EnsureIndexed();
  const auto it = m_headerIndex.find("[" + section + "]");
  return it == m_headerIndex.end() ? -1 : it->second;
}

// header must be a valid line index (not -1); the scan stops at the next header, so a key of a
// later section is never found.
long CDataFile::FindKey(long header, const std::string& key) const {
  // The key is followed by the exact separator: key "Width" matches "width = 640" but not
  // "width=640" or "widths = 1". The first matching line of the section wins.
  const std::string prefix = key + " = ";
  for (size_t i = static_cast<size_t>(header) + 1; i < m_lines.size(); ++i) {
    const std::string& line = m_lines[i];
    if (IsSectionHeader(line)) break;
    if (ascii::startsWithNoCase(line, prefix)) return static_cast<long>(i);
  }
  return -1;
}

bool CDataFile::Find(const std::string& section, const std::string& key, KeyType type, std::string& out) const {
  const long header = FindSection(section);
  const long line = header < 0 ? -1 : FindKey(header, key);
  // The observer hears every lookup, also a missing section (line -1), before the value is parsed.
  if (m_observer) m_observer({section, key, type, line});
  if (line < 0) return false;
  // The value is everything after the key and the three characters of " = ", trailing blanks
  // included; the length is safe because FindKey matched that prefix.
  out = m_lines[static_cast<size_t>(line)].substr(key.size() + 3);
  return true;
}

bool CDataFile::GetString(const std::string& section, const std::string& key, std::string& out) const {
  return Find(section, key, KeyType::String, out);
}

bool CDataFile::GetInt(const std::string& section, const std::string& key, int& out) const {
  std::string text;
  if (!Find(section, key, KeyType::Integer, text)) return false;
  out = parseBasePrefix(text);
  return true;
}

bool CDataFile::GetDecimal(const std::string& section, const std::string& key, int& out) const {
  std::string text;
  if (!Find(section, key, KeyType::Decimal, text)) return false;
  out = parseDecimal(text);
  return true;
}

bool CDataFile::GetShort(const std::string& section, const std::string& key, std::int16_t& out) const {
  std::string text;
  if (!Find(section, key, KeyType::Short, text)) return false;
  out = static_cast<std::int16_t>(parseDecimal(text));
  return true;
}

bool CDataFile::GetDouble(const std::string& section, const std::string& key, double& out) const {
  std::string text;
  if (!Find(section, key, KeyType::Real, text)) return false;
  out = parseReal(text);
  return true;
}

bool CDataFile::GetBool(const std::string& section, const std::string& key, bool& out) const {
  std::string text;
  if (!Find(section, key, KeyType::Boolean, text)) return false;
  // A plain substring search: "untrue" also gives true, "True" gives false.
  out = text.find("true") != std::string::npos;
  return true;
}

bool CDataFile::GetVariant(const std::string& section, const std::string& key, int typeCode,
                           CVariant& out) const {
  std::string text;
  if (!Find(section, key, KeyType::Variant, text)) return false;
  // Codes 0 and 1 return true but leave out untouched; 2 reads decimal, 3 reads with base prefix,
  // 4 and 5 read as a double, any other code is converted from the string.
  switch (typeCode) {
    case 0: case 1:
      break;  // nothing to convert
    case 2:
      out = CVariant::i4(parseDecimal(text));
      break;
    case 3:
      out = CVariant::i4(parseBasePrefix(text));
      break;
    case 4: case 5:
      out = CVariant::r8(parseReal(text));
      break;
    case 19:
      out = CVariant::i4(parseBasePrefix(text));
      // The value is parsed as a signed int first, so "-1" becomes the unsigned value with all 32
      // bits set rather than failing a string conversion.
      out.changeType(VarType::UI4);  // a negative number stays a 32-bit integer
      break;
    default:
      out = CVariant::string(text);
      out.changeType(static_cast<VarType>(typeCode));  // on failure it stays a string
      break;
  }
  return true;
}

bool CDataFile::GetText(const std::string& section, const std::string& key, std::string& out) const {
  std::string text;
  if (!Find(section, key, KeyType::Text, text)) return false;
  for (char& c : text) {
    // Compared as unsigned char because char may be signed, where 0xE7 would be negative.
    if (static_cast<unsigned char>(c) == 0xE7) c = '\r';
    else if (c == '|') c = '\n';
  }
  out = std::move(text);
  return true;
}

void CDataFile::SetLine(const std::string& section, const std::string& key, const std::string& value) {
  long header = FindSection(section);
  // A missing section gets its header appended at the end of the file, and the key becomes its
  // first line.
  if (header < 0) {
    m_lines.push_back("[" + section + "]");
    header = static_cast<long>(m_lines.size()) - 1;
    m_bIndexed = false;
  }
  std::string line = key + " = " + value;
  // A key line shaped like a header ("[a = b]") must be found as one.
  if (line.front() == '[' && line.back() == ']') m_bIndexed = false;
  const long existing = FindKey(header, key);
  if (existing >= 0) {
    // Replacing a line keeps every position, so the index stays valid.
    m_lines[static_cast<size_t>(existing)] = std::move(line);
  } else {
    // New keys go directly after the header, so the last key added comes first in its section.
    m_lines.insert(m_lines.begin() + header + 1, std::move(line));
    m_bIndexed = false;  // the lines below moved down
  }
}

void CDataFile::SetInt(const std::string& section, const std::string& key, int value) {
  SetLine(section, key, std::to_string(value));
}

void CDataFile::SetString(const std::string& section, const std::string& key, const std::string& value) {
  SetLine(section, key, value);
}

void CDataFile::SetVariant(const std::string& section, const std::string& key, const CVariant& value) {
  if (value.type() == VarType::Bool) {
    SetLine(section, key, value.isTrue() ? "TRUE" : "FALSE");
    return;
  }
  CVariant text = value;
  const VariantResult result = text.changeType(VarType::String);
  if (result == VariantResult::Ok) {
    SetLine(section, key, text.text());
    return;
  }
  char code[16];
  // The conversion's result code as eight upper-case hex digits, e.g. a result of 255 writes
  // "0x000000FF".
  std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(result));
  SetLine(section, key, code);
}

std::unique_ptr<CDataFile> CDataFile::Copy() const {
  auto copy = std::make_unique<CDataFile>();
  copy->m_strSeparator = m_strSeparator;
  // SetLines also marks the copy's index as stale, so it builds its own on its first lookup.
  copy->SetLines(m_lines);
  copy->m_strEntryName = m_strEntryName;
  return copy;
}

// Lines are appended to what is already held; callers that want only this entry clear first, as
// LoadProjectFile does.
bool CDataFile::LoadEntry(const std::string& path, const char* entryName, std::uint64_t limit) {
  CZezStream stream(limit);
  if (!stream.open(path)) return false;
  try {
    std::string name;
    std::uint32_t size = 0;
    // Header::End or Header::Broken ends the loop and the call returns false.
    while (stream.readHeader(name, size) == CZezStream::Header::Entry) {
      if (!entryName || cp1252::equalsNoCase(name, entryName)) {
        // Lines of a broken entry are not kept: LoadProjectFile then tries another.
        std::vector<std::string> lines;
        if (!stream.readLines(size, lines)) return false;
        m_lines.insert(m_lines.end(), std::make_move_iterator(lines.begin()), std::make_move_iterator(lines.end()));
        m_bIndexed = false;
        m_strEntryName = name;
        return true;
      }
      // A failed skip means the stream is cut short, so no later entry can be read.
      if (!stream.skip(size)) return false;
    }
  } catch (const std::bad_alloc&) {
    // Below the limit, but more than the machine has left.
  }
  return false;
}

// Each attempt reopens the container and rereads it from the start; the wanted name is tried even
// when empty.
bool CDataFile::LoadProjectFile(const std::string& path, const std::string& wantedName, std::uint64_t limit) {
  Clear();
  if (LoadEntry(path, wantedName.c_str(), limit)) return true;
  const std::string generic = projectpath::fileName(projectpath::changeExtension(path, ".zeb"));
  if (LoadEntry(path, generic.c_str(), limit)) return true;
  return LoadEntry(path, nullptr, limit);
}

bool CDataFile::LoadPlainFile(const std::string& path, std::uint64_t limit) {
  Clear();
  std::string text;
  // The limit is clamped to SIZE_MAX so that a 64-bit limit is not cut down on a 32-bit size_t. An
  // empty file counts as a failure.
  if (!regularfile::readAll(path, static_cast<std::size_t>(std::min<std::uint64_t>(limit, SIZE_MAX)), text) ||
      text.empty())
    return false;
  std::vector<std::string> lines;
  try {
    if (!CZezStream::SplitLines(text, limit, lines)) return false;
  } catch (const std::bad_alloc&) {
    return false;
  }
  SetLines(std::move(lines));
  // The entry name is the file name, converted from UTF-8 to Windows-1252 so that FindByName
  // compares it like names read from a container.
  m_strEntryName = projectpath::fileName(cp1252::fromUtf8(path));
  return true;
}

bool CDataFile::ReadTextFile(const std::string& path, std::size_t maxSize) {
  std::string text;
  // Appends without clearing; false also when the text held no non-empty line.
  if (!regularfile::readAll(path, maxSize, text)) return false;
  AddTextLines(text);
  return !m_lines.empty();
}

// A CR LF pair or a blank line yields no line: "a\r\n\r\nb" gives "a" and "b".
void CDataFile::AddTextLines(std::string_view text) {
  std::string line;
  for (const char c : text) {
    if (c == '\r' || c == '\n') {
      if (!line.empty()) AddLine(std::move(line));
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) AddLine(std::move(line));
}

bool CDataFile::WriteTextFile(const std::string& path, unsigned newFileMode) const {
  std::string text;
  for (const std::string& line : m_lines) {
    text += line;
    // The separator follows every line, the last one included.
    text += m_strSeparator;
  }
  return safewrite::WriteFileSafely(path, text, nullptr, newFileMode);
}

std::vector<int> CDataFile::NumberedSections(const std::string& prefix, int first, int last) const {
  std::vector<int> numbers;
  if (last < first) return numbers;
  EnsureIndexed();
  // Few numbers: ask the index for each; many: walk the headers once.
  if (static_cast<std::int64_t>(last) - first < static_cast<std::int64_t>(m_headerIndex.size())) {
    // The loop tests n == last before incrementing, so last == INT_MAX never overflows n.
    for (int n = first;; ++n) {
      if (FindSection(prefix + std::to_string(n)) >= 0) numbers.push_back(n);
      if (n == last) return numbers;
    }
  }
  for (const std::string& line : m_lines) {
    // compare checks the characters after '['; the prefix is matched case-sensitively, as
    // FindSection does.
    if (!IsSectionHeader(line) || line.compare(1, prefix.size(), prefix) != 0) continue;
    // Exactly what "%d" prints: no sign, no leading zero, no other characters.
    const char* digits = line.data() + 1 + prefix.size();
    const char* end = line.data() + line.size() - 1;
    // Empty digits and leading zeros are rejected: with prefix "Page", "[Page]" and "[Page01]" are
    // skipped, "[Page0]" is kept.
    if (digits >= end || (*digits == '0' && end - digits > 1)) continue;
    int n = 0;
    auto [ptr, ec] = std::from_chars(digits, end, n);
    if (ec != std::errc() || ptr != end || n < first || n > last) continue;
    numbers.push_back(n);
  }
  // Headers come in file order and may repeat. Example: headers [Page3], [Page1], [Page01],
  // [Page3] with first 1, last 100 give 3, 1, 3, then 1, 3 after sorting and dropping duplicates.
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  return numbers;
}

bool CDataFile::FindNextSection(size_t fromLine, size_t& headerLine, std::string& name) const {
  for (size_t i = fromLine; i < m_lines.size(); ++i) {
    if (IsSectionHeader(m_lines[i])) {
      headerLine = i;
      // The name drops the brackets, so "[Main]" gives "Main".
      name = m_lines[i].substr(1, m_lines[i].size() - 2);
      return true;
    }
  }
  return false;
}

// Unlike AddTextLines, only '\n' ends a line: empty lines are kept and a '\r' stays at the end of
// its line, so "a\r\n\nb" gives "a\r", "" and "b". A final '\n' adds no empty line.
CDataFile CDataFile::FromText(std::string_view text) {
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

}  // namespace autorun
