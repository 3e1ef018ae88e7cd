#pragma once
// A project data file: an INI-like text of section headers ("[Main]") and key
// lines ("width = 640") held as a list of lines, with typed lookups and
// updates. Keys match case-insensitively, sections exactly; the separator
// " = " must be written with one blank on each side.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "KeyTable.h"
#include "Variant.h"
#include "ZezStream.h"

namespace autorun {

class CDataFile {
 public:
  CDataFile() = default;
  virtual ~CDataFile() = default;

  // Lookups: true and the output set when the key exists, else false and the
  // output untouched.
  bool GetString(const std::string& section, const std::string& key, std::string& out) const;
  // Base-prefix integer: decimal, "0x" hexadecimal, leading "0" octal.
  bool GetInt(const std::string& section, const std::string& key, int& out) const;
  // Decimal integer only.
  bool GetDecimal(const std::string& section, const std::string& key, int& out) const;
  bool GetShort(const std::string& section, const std::string& key, std::int16_t& out) const;
  bool GetDouble(const std::string& section, const std::string& key, double& out) const;
  // True when the value contains "true" anywhere (case-sensitive).
  bool GetBool(const std::string& section, const std::string& key, bool& out) const;
  // The value as a variant of the given type code.
  bool GetVariant(const std::string& section, const std::string& key, int typeCode, CVariant& out) const;
  // Multi-line text: '|' becomes a line feed, byte 0xE7 a carriage return.
  bool GetText(const std::string& section, const std::string& key, std::string& out) const;

  // Updates: replace the key's line, or insert it right after the section
  // header (appending the header when the section is missing).
  void SetInt(const std::string& section, const std::string& key, int value);
  void SetString(const std::string& section, const std::string& key, const std::string& value);
  // Booleans as "TRUE"/"FALSE", anything else in its OLE string form; a value
  // without one writes the conversion's error code.
  void SetVariant(const std::string& section, const std::string& key, const CVariant& value);

  void Clear() { SetLines({}); }
  // The lines, separator and entry name; not the observer.
  std::unique_ptr<CDataFile> Copy() const;

  // One lookup as it happened: what was asked, how the value is read, and the
  // line it was found on (-1 when the key is missing).
  struct Lookup {
    const std::string& section;
    const std::string& key;
    KeyType type;
    long line;
  };
  // Told about every lookup; the project check learns from it what the
  // engine's loaders read. Empty by default.
  using Observer = std::function<void(const Lookup&)>;
  void SetObserver(Observer observer) { m_observer = std::move(observer); }

  // Reads one entry of a container (the first one when entryName is null,
  // else the one whose name matches case-insensitively, Windows-1252 letters
  // included) and appends its lines. False, with nothing appended, when the
  // entry is not there or broken, or its lines would take more memory than
  // limit (see CZezStream).
  bool LoadEntry(const std::string& path, const char* entryName, std::uint64_t limit = kContainerLimit);
  // Clears, then loads the wanted entry, else the entry named after the
  // path's file name with ".zeb", else the first entry.
  bool LoadProjectFile(const std::string& path, const std::string& wantedName,
                       std::uint64_t limit = kContainerLimit);

  // A data file that is not packed: a regular file whose text is read line
  // for line as the entry of a container holding it would be (see
  // CZezStream::SplitLines). Clears first. False when the file cannot be
  // read, is no regular file, or its lines would take more than limit.
  bool LoadPlainFile(const std::string& path, std::uint64_t limit = kContainerLimit);

  // Plain text files: every CR or LF ends a line, empty lines are dropped.
  // Only regular files of at most maxSize bytes are read.
  bool ReadTextFile(const std::string& path, std::size_t maxSize = kTextFileLimit);
  void AddTextLines(std::string_view text);
  static constexpr std::size_t kTextFileLimit = 1 << 20;
  // Writes every line ended by the separator. The file is replaced only once
  // the new text is completely written; false leaves the old file as it was.
  // A new file gets newFileMode (less the umask).
  bool WriteTextFile(const std::string& path, unsigned newFileMode = 0666) const;

  // The next section header at or after a line: its position and name, or
  // false at the end of the text.
  bool FindNextSection(size_t fromLine, size_t& headerLine, std::string& name) const;

  // The numbers n from first to last for which a section named prefix + n
  // exists (n written in decimal), ascending. Numbered objects are read
  // through it, so a huge counter costs nothing when its sections are absent.
  std::vector<int> NumberedSections(const std::string& prefix, int first, int last) const;

  // A line of more than 2 characters that starts with '[' and ends with ']'.
  static bool IsSectionHeader(const std::string& line);

  // The text, one entry per line, without line ends.
  const std::vector<std::string>& Lines() const { return m_lines; }
  void SetLines(std::vector<std::string> lines);
  void AddLine(std::string line);
  // A data file of a text held in memory, one line per '\n'.
  static CDataFile FromText(std::string_view text);

  std::string m_strSeparator = "\r\n";
  std::string m_strEntryName;  // name inside its container; empty for plain text files

 private:
  void EnsureIndexed() const;
  // Index of the section's header line, or -1.
  long FindSection(const std::string& section) const;
  // Index of the key's line inside the section, or -1.
  long FindKey(long header, const std::string& key) const;
  void SetLine(const std::string& section, const std::string& key, const std::string& value);
  // The value text of a key, telling the observer how it is read.
  bool Find(const std::string& section, const std::string& key, KeyType type, std::string& out) const;

  std::vector<std::string> m_lines;
  // Where each header line first occurs, built on the first lookup after a
  // change, so that a lookup costs the length of its section, not of the file.
  mutable std::unordered_map<std::string, long> m_headerIndex;
  mutable bool m_bIndexed = false;
  Observer m_observer;
};

}  // namespace autorun
