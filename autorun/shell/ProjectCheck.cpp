/*
 * Checks a project's data files the way the engine reads them and reports errors and warnings at
 * lines of the files. readProject gathers the data files from a folder, a container, or a single
 * file together with its folder, and Run gives each one to its own FileCheck. A FileCheck splits
 * the text into engine lines and loads it into a private document with an observer that records
 * every key lookup. It then maps each section to the object that reads it, and compares the file
 * with those lookups: sections and keys nobody reads, bad values, and missing pictures, sounds,
 * controls, ids, scripts and pages. The findings of each file are sorted by line once its checks
 * are done.
 */
#include "ProjectCheck.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

#include <QImageReader>
#include <QString>

#include "ActiveXElement.h"
#include "AsciiCase.h"
#include "Browser.h"
#include "BrowserDocument.h"
#include "ControlFactory.h"
#include "Cp1252.h"
#include "DataFile.h"
#include "ImageElement.h"
#include "ImageList.h"
#include "MultiFileZez.h"
#include "MultiResolution.h"
#include "PageKeys.h"
#include "ProjectPath.h"
#include "RegularFile.h"
#include "Script.h"
#include "ScriptKeys.h"
#include "WindowOptions.h"
#include "ZezStream.h"

namespace autorun {

namespace {

// A data file of the project as it is stored.
struct Source {
  std::string entry;  // its name among the project's data files (Windows-1252)
  std::string shown;  // what the report calls it (UTF-8)
  std::string text;   // its bytes
};

std::string utf8(std::string_view text) { return cp1252::toUtf8(text); }
// Report text is UTF-8, so Windows-1252 names are converted before they are quoted.
std::string inQuotes(std::string_view text) { return "\"" + utf8(text) + "\""; }

// How many slips of the keyboard (a letter added, left out, changed, or two
// letters swapped) turn one name into the other, letter case aside.
size_t distance(std::string_view a, std::string_view b) {
  // This is a distance table: d[i][j] counts the slips between the first i letters of a and the
  // first j letters of b. Row 0 and column 0 count letters typed from nothing.
  std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
  for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    for (size_t j = 1; j <= b.size(); ++j) {
      const bool same = ascii::lower(a[i - 1]) == ascii::lower(b[j - 1]);
      // The three options are a letter left out, a letter added, or a letter changed, where a
      // letter that differs only in case costs nothing.
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (same ? 0 : 1)});
      // Two neighbouring letters swapped count as one slip, not two: "widht" to "width" is 1.
      if (i > 1 && j > 1 && ascii::lower(a[i - 1]) == ascii::lower(b[j - 2]) &&
          ascii::lower(a[i - 2]) == ascii::lower(b[j - 1]))
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  }
  return d[a.size()][b.size()];
}

// The candidate the author probably meant, when one is near enough to be a
// slip of the keyboard; empty otherwise.
std::string nearest(std::string_view name, const std::set<std::string>& candidates) {
  std::string best;
  // A candidate must come strictly closer than max(1, length/4) + 1. For "width" (5 letters) the
  // limit is 2, so only distance 1 passes; a 12-letter name allows up to 3. Only a smaller
  // distance replaces the best one, so on a tie the first candidate in set order wins.
  size_t bestDistance = std::max<size_t>(1, name.size() / 4) + 1;
  for (const std::string& candidate : candidates) {
    // Only an identical name is skipped; a candidate that differs only in case has distance 0 and
    // is suggested.
    if (candidate == name) continue;
    const size_t d = distance(name, candidate);
    if (d < bestDistance) {
      bestDistance = d;
      best = candidate;
    }
  }
  return best;
}

// " (did you mean "width"?)", or nothing when no candidate is near.
std::string didYouMean(std::string_view name, const std::set<std::string>& candidates, std::string_view open = "\"",
                       std::string_view close = "\"") {
  const std::string near = nearest(name, candidates);
  return near.empty() ? std::string() : " (did you mean " + std::string(open) + utf8(near) + std::string(close) + "?)";
}

// A line that is empty or all blanks counts as a comment, so callers can read front() after this
// test returns false.
bool isComment(std::string_view line) {
  const size_t start = line.find_first_not_of(" \t");
  return start == std::string_view::npos || line[start] == ';' || line[start] == '#' ||
         line.substr(start).starts_with("//");
}

// The first UTF-8 sequence of the line when the whole line is valid UTF-8 and
// holds one: a file written in UTF-8 that the engine reads as Windows-1252.
std::string utf8Sequence(std::string_view line) {
  std::string first;
  for (size_t i = 0; i < line.size();) {
    const auto c = static_cast<unsigned char>(line[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    // The lead byte gives the sequence length. A continuation byte in lead position, or C0, C1 or
    // F5 to FF, gives 0, which means the line is not UTF-8.
    const size_t length = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
    // A sequence cut off by the end of the line also means the line is not UTF-8.
    if (length == 0 || i + length > line.size()) return {};
    for (size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(line[i + k]) & 0xC0) != 0x80) return {};
    }
    // Only the first sequence is kept for the message, but the whole line is still checked. A
    // plain ASCII line returns empty.
    if (first.empty()) first.assign(line.substr(i, length));
    i += length;
  }
  return first;
}

bool fileExists(const std::string& path) { return regularfile::isRegular(projectpath::nativeName(path)); }

// What one lookup of the engine found.
struct Lookup {
  std::string section;
  std::string key;
  KeyType type;
  // A lookup is recorded even when the key is missing; then its line is -1.
  long line;  // -1: the key is missing
};

// Who reads a section, and which keys it knows.
struct Reader {
  std::string what;  // "the page", "the Text element", "the PlaySound item", ...
  std::vector<KeyTable> tables;
  std::string_view suffix;  // "" for the object's own section, "_Frame_%d" for a part of it
  const CElement* object = nullptr;
  bool preLoad = false;  // a script (or its item) that runs before the page is built
};

// What all data files of a project share: their names, its folder, the report.
class ProjectReport {
 public:
  std::vector<CProjectCheck::Finding>& findings;
  CProjectFolders folders;
  std::set<std::string> pages;      // entry names, lower case
  std::set<std::string> pageNames;  // as they are written

  // Entries in pages are stored in lower case, so this match ignores Windows-1252 letter case.
  bool HasPage(const std::string& name) const {
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(), cp1252::toLower);
    return pages.count(lower) > 0;
  }
};


// One data file, read as the engine reads it.
class FileCheck {
 public:
  FileCheck(const Source& source, ProjectReport& project);
  void Run();

 private:
  void Report(long engineLine, bool error, const std::string& message);
  void CheckLines();
  void LoadRecorded();
  void MapReaders();
  void CheckTypes();
  void CheckSections();
  void CheckKeys();
  void CheckValues();
  void CheckScripts();
  void CheckElements();
  std::optional<Reader> ReaderOf(const std::string& section) const;
  const CKeyInfo* KeyInfo(const Reader& reader, const std::string& key) const;
  std::set<std::string> KnownKeys(const Reader& reader) const;
  std::string Value(long engineLine, const std::string& key) const;
  void CheckRole(const Lookup& lookup, const Reader& reader, const CKeyInfo& info, const std::string& value);
  void AddReader(const std::string& section, Reader reader);
  // The numbered sections a count asks for: numElements, numScripts, ...
  struct Counted {
    long line;
    std::string key, prefix;
    int first, count;
  };
  std::vector<Counted> CountedSections() const;
  void MapScripts(const CScriptableObject& owner);

  const Source& m_source;
  ProjectReport& m_project;
  std::vector<std::string> m_lines;  // as the engine reads them
  std::vector<int> m_physical;       // the line of the file each engine line starts on
  CDataFile m_data;
  std::vector<Lookup> m_lookups;
  std::map<std::string, Reader> m_readers;
  std::set<std::string> m_skipped;  // sections whose keys are not checked: a mistake before explains them
  CBrowserDocument m_document;
};


// Each file gets its own document, which uses the project's folders so that pictures and sounds
// resolve in the project.
FileCheck::FileCheck(const Source& source, ProjectReport& project) : m_source(source), m_project(project) {
  m_document.Context().Folders() = project.folders;
}

void FileCheck::Report(long engineLine, bool error, const std::string& message) {
  const int line = engineLine >= 0 && static_cast<size_t>(engineLine) < m_physical.size()
                       ? m_physical[static_cast<size_t>(engineLine)]
                       : 1;
  m_project.findings.push_back({m_source.shown, line, error, message});
}

// The order matters. LoadRecorded fills m_lookups, and MapReaders needs the loaded page.
// CheckTypes adds to m_skipped, which CheckSections, CheckKeys, CheckValues and CountedSections
// all consult.
void FileCheck::Run() {
  std::uint64_t budget = kContainerLimit;
  // m_physical is filled alongside m_lines, which is what lets Report give line numbers of the
  // file.
  CZezStream::SplitLines(m_source.text, budget, m_lines, &m_physical);
  m_data.SetLines(m_lines);
  m_data.m_strEntryName = m_source.entry;
  CheckLines();
  LoadRecorded();
  MapReaders();
  CheckTypes();
  CheckSections();
  CheckKeys();
  CheckValues();
  CheckScripts();
  CheckElements();
}

// The test matches the whole engine line, so "[main]" or "[Main] " does not count.
void FileCheck::CheckLines() {
  if (std::find(m_lines.begin(), m_lines.end(), "[Main]") == m_lines.end())
    m_project.findings.push_back({m_source.shown, 1, true,
                                  "the data file has no [Main] section: the page and the window take their defaults"});
  // The file's own lines: what the engine splits, and text in another encoding.
  int number = 0;
  // These lines are counted in the raw text, including their '\n'. This is why the 1023-byte limit
  // below includes the line break.
  for (size_t start = 0; start < m_source.text.size();) {
    size_t end = m_source.text.find('\n', start);
    end = end == std::string::npos ? m_source.text.size() : end + 1;
    ++number;
    const std::string_view line(m_source.text.data() + start, end - start);
    start = end;
    if (line.size() > 1023) {
      m_project.findings.push_back(
          {m_source.shown, number, false,
           "the line is " + std::to_string(line.size()) +
               " bytes long with its line break: the engine reads its first 1023 bytes as one line and the rest "
               "as lines of their own"});
    }
    if (const std::string sequence = utf8Sequence(line); !sequence.empty()) {
      m_project.findings.push_back(
          {m_source.shown, number, false,
           "the text is UTF-8, but the engine reads Windows-1252: \"" + sequence + "\" shows as \"" + utf8(sequence) +
               "\"; save the file as Windows-1252"});
    }
  }
  // The engine's lines: headers and keys.
  std::set<std::string> headers;
  bool inSection = false;
  // The second pass walks the engine lines. A key line counts as being in a section once any
  // header has come before it.
  for (size_t i = 0; i < m_lines.size(); ++i) {
    const std::string& line = m_lines[i];
    if (CDataFile::IsSectionHeader(line)) {
      inSection = true;
      // The test compares exact text, so "[main]" after "[Main]" is not reported here.
      if (!headers.insert(line).second)
        Report(static_cast<long>(i), true, "the section " + utf8(line) + " comes twice: the engine reads only the first");
      continue;
    }
    if (isComment(line)) continue;
    // The line starts like a header but IsSectionHeader rejected it.
    if (line.front() == '[') {
      Report(static_cast<long>(i), true,
             "the engine does not take this line for a section header: it must end with ']' (no blanks after it)");
    } else if (!inSection) {
      Report(static_cast<long>(i), false, "the line is before the first section: the engine never reads it");
    } else if (line.find(" = ") != std::string::npos) {
      continue;
    } else if (line.find('=') != std::string::npos) {
      Report(static_cast<long>(i), true,
             "the engine never reads this key: write \"key = value\" with one blank on each side of '='");
    } else {
      Report(static_cast<long>(i), false, "the engine ignores this line: it is no \"key = value\" line");
    }
  }
}

// The observer records every lookup, including missing keys. The window's options are read first.
// Rescaling is applied at 1024×768 to a copy with the same observer, so its lookups are recorded
// while the page still loads from the file's own lines.
void FileCheck::LoadRecorded() {
  const auto record = [this](const CDataFile::Lookup& lookup) {
    m_lookups.push_back({lookup.section, lookup.key, lookup.type, lookup.line});
  };
  m_data.SetObserver(record);
  // What the window reads, the rescaling, then the page with its elements and scripts.
  CWindowOptions window;
  window.Read(m_data);
  std::unique_ptr<CDataFile> copy = m_data.Copy();
  copy->SetObserver(record);
  CMultiResolution().Apply(*copy, 1024, 768);
  m_document.Load(m_data);
  // Later reads such as GetString in CheckRole and GetDecimal in CountedSections must not add
  // lookups, so the observer is removed.
  m_data.SetObserver(nullptr);
}

// try_emplace keeps the first reader of a section and ignores any later one.
void FileCheck::AddReader(const std::string& section, Reader reader) {
  m_readers.try_emplace(section, std::move(reader));
}

// A script gets preLoad only when it runs as the page's PreLoad, which means scripts 1 to 3. Its
// items inherit the flag, so element references in them are flagged in CheckRole.
void FileCheck::MapScripts(const CScriptableObject& owner) {
  for (const auto& script : owner.Scripts()) {
    const bool preLoad = script->m_strName == "PreLoad" && dynamic_cast<const CBrowser*>(&owner) &&
                         (script->m_strSection == "Script_1" || script->m_strSection == "Script_2" ||
                          script->m_strSection == "Script_3");
    AddReader(script->m_strSection, {"a script", {scriptKeys(), commonKeys()}, "", script.get(), preLoad});
    for (const auto& item : script->Items()) {
      AddReader(item->m_strSection,
                {"the " + utf8(item->m_strName) + " item", {itemKeys(item->m_strName), commonKeys()}, "", item.get(),
                 preLoad});
    }
  }
}

// Without a loaded page there are no readers, and CheckScripts and CheckElements also return
// early.
void FileCheck::MapReaders() {
  const CBrowser* page = m_document.Page();
  if (!page) return;
  AddReader("Main", {"the page", {mainKeys(), scriptOwnerKeys(), commonKeys()}, "", page});
  MapScripts(*page);
  const size_t loaded = page->LoadedChildren().size();
  for (size_t i = 0; i < page->Children().size(); ++i) {
    const auto& child = page->Children()[i];
    // Elements after one that failed to load read nothing: that failure is the mistake.
    if (i >= loaded) {
      m_skipped.insert(child->m_strSection);
      continue;
    }
    const CElementKind* kind = elementKindOf(*child);
    if (!kind) continue;
    AddReader(child->m_strSection, {"the " + std::string(kind->type) + " element",
                                    {kind->keys, scriptOwnerKeys(), commonKeys()}, "", child.get()});
    if (const auto* owner = dynamic_cast<const CScriptableObject*>(child.get())) MapScripts(*owner);
  }
}

// An exact section name wins. Otherwise the section may be a part: a reader's section name, then
// the stem of a key table's section pattern, then digits. For example, "Element_3_Frame_2" under
// the owner "Element_3" with the pattern "_Frame_%d" gives the rest "_Frame_2", the stem "_Frame_"
// and the number "2".
std::optional<Reader> FileCheck::ReaderOf(const std::string& section) const {
  if (const auto it = m_readers.find(section); it != m_readers.end()) return it->second;
  // A part of an object: "<section>_Frame_2" of an image list.
  for (const auto& [owner, reader] : m_readers) {
    // "Element_1" is also a prefix of "Element_12", but the rest "2" does not start with a stem
    // such as "_Frame_", so it is not taken as a part.
    if (section.size() <= owner.size() || section.compare(0, owner.size(), owner) != 0) continue;
    for (const KeyTable& table : reader.tables) {
      for (const CKeyInfo& info : table) {
        if (info.section.empty()) continue;
        const std::string_view stem = info.section.substr(0, info.section.find("%d"));
        const std::string rest = section.substr(owner.size());
        if (!rest.starts_with(stem)) continue;
        const std::string number = rest.substr(stem.size());
        if (number.empty() || !std::all_of(number.begin(), number.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
          continue;
        // The part reader knows only the keys whose section pattern matches its suffix; see
        // KeyInfo.
        Reader part = reader;
        part.what = "a part of " + reader.what;
        part.suffix = info.section;
        return part;
      }
    }
  }
  return std::nullopt;
}

// Keys match without regard to case, and only among the keys of the reader's own section pattern,
// so the keys of a part and of its owner stay apart.
const CKeyInfo* FileCheck::KeyInfo(const Reader& reader, const std::string& key) const {
  for (const KeyTable& table : reader.tables) {
    for (const CKeyInfo& info : table) {
      if (info.section == reader.suffix && ascii::equalsNoCase(info.name, key)) return &info;
    }
  }
  return nullptr;
}

std::set<std::string> FileCheck::KnownKeys(const Reader& reader) const {
  std::set<std::string> keys;
  for (const KeyTable& table : reader.tables) {
    for (const CKeyInfo& info : table) {
      if (info.section == reader.suffix) keys.emplace(info.name);
    }
  }
  return keys;
}

// Key lines have the form "key = value", so the value starts 3 characters after the key; the key
// is assumed to start the line at the same length.
std::string FileCheck::Value(long engineLine, const std::string& key) const {
  return m_lines[static_cast<size_t>(engineLine)].substr(key.size() + 3);
}

void FileCheck::CheckTypes() {
  // The page makes an element for each number by the start of its type; an
  // item for each number by its exact type name.
  std::set<std::string> elementTypes, itemTypes;
  for (const CElementKind& kind : elementKinds()) elementTypes.emplace(kind.type);
  for (const std::string& name : m_document.Context().Items().Names()) itemTypes.insert(name);
  bool shifted = false;
  for (const Lookup& lookup : m_lookups) {
    // A type lookup counts as an element's only in an "Element_<n>" section with no further '_',
    // so "Element_2_Script_1" is excluded.
    const bool element = lookup.key == "type" && lookup.section.starts_with("Element_") &&
                         lookup.section.find('_', 8) == std::string::npos;
    // An item's name lookup in a section that has no reader means that the item was not made.
    const bool item = lookup.key == "name" && lookup.section.find("_ScriptItem_") != std::string::npos &&
                      !m_readers.count(lookup.section);
    // Once one element has no type, the page reads every later element from the section numbered
    // one lower, so their own sections are skipped.
    if (element && shifted) m_skipped.insert(lookup.section);
    if (element && !elementKindOf(lookup.line < 0 ? std::string() : Value(lookup.line, lookup.key))) {
      const std::string type = lookup.line < 0 ? std::string() : Value(lookup.line, lookup.key);
      std::string said = lookup.line < 0 ? "[" + utf8(lookup.section) + "] has no type"
                                         : "there is no element type " + inQuotes(type);
      const std::string near = didYouMean(type, elementTypes);
      said += near.empty() ? " (the types are Text, ImageList, Image and ActiveX)" : near;
      // Only the first bad type explains the shift; later ones report just the missing element.
      if (!shifted) {
        Report(lookup.line >= 0 ? lookup.line : 0, true,
               said + ": the page makes no element for it, and every element after it reads the section numbered one "
                      "lower than its own");
      } else {
        Report(lookup.line >= 0 ? lookup.line : 0, true, said + ": the page makes no element for it");
      }
      shifted = true;
      m_skipped.insert(lookup.section);
    }
    if (item) {
      m_skipped.insert(lookup.section);
      if (lookup.line < 0) {
        m_project.findings.push_back({m_source.shown, 1, true,
                                      "[" + utf8(lookup.section) + "] is missing or has no name: the script runs without "
                                                                  "this item"});
        continue;
      }
      const std::string type = Value(lookup.line, lookup.key);
      Report(lookup.line, true,
             "there is no script item " + inQuotes(type) + didYouMean(type, itemTypes) + ": the script runs without it");
    }
  }
}

void FileCheck::CheckSections() {
  // The candidates for suggestions are every section the engine asked for, every mapped section,
  // and the sections the counts reach.
  std::set<std::string> asked;  // sections the engine looked for, found or not
  for (const Lookup& lookup : m_lookups) asked.insert(lookup.section);
  std::set<std::string> candidates = asked;
  for (const auto& [section, reader] : m_readers) candidates.insert(section);
  // The sections the counts ask for, there or not.
  for (const Counted& counted : CountedSections()) {
    // Only the first 100 sections of each count become candidates, so a large count cannot flood
    // the set.
    for (int n = counted.first; n < counted.first + std::min(counted.count, 100); ++n)
      candidates.insert(counted.prefix + std::to_string(n));
  }
  for (size_t i = 0; i < m_lines.size(); ++i) {
    if (!CDataFile::IsSectionHeader(m_lines[i])) continue;
    const std::string section = m_lines[i].substr(1, m_lines[i].size() - 2);
    // Skipped sections were explained by an earlier error, and sections that have a reader are in
    // use; neither is reported.
    if (m_skipped.count(section) || ReaderOf(section)) continue;
    // Read only for its rescaling keys, or not at all.
    bool readBeyondRescaling = false;
    for (const Lookup& lookup : m_lookups) {
      if (lookup.section == section && lookup.line >= 0 && lookup.key != "resize" && lookup.key != "reposition")
        readBeyondRescaling = true;
    }
    if (readBeyondRescaling) continue;
    // Suggestions come only from names that no reader has. For example, a header [Scrpt_2] in a
    // file whose page asked for Script_2 and found nothing suggests [Script_2].
    std::set<std::string> missing;
    for (const std::string& candidate : candidates) {
      if (!m_readers.count(candidate)) missing.insert(candidate);
    }
    const std::string near = nearest(section, missing);
    if (!near.empty()) {
      Report(static_cast<long>(i), true,
             "the engine never reads [" + utf8(section) + "] (did you mean [" + utf8(near) + "]?)");
    } else {
      Report(static_cast<long>(i), false,
             "the engine never reads [" + utf8(section) + "]: no count (numElements, numScripts, numScriptItems) "
             "reaches it");
    }
  }
}

void FileCheck::CheckKeys() {
  // Keys that no lookup of their section asked for.
  std::string section;
  std::optional<Reader> reader;
  std::set<std::string> seen;
  for (size_t i = 0; i < m_lines.size(); ++i) {
    const std::string& line = m_lines[i];
    if (CDataFile::IsSectionHeader(line)) {
      section = line.substr(1, line.size() - 2);
      // Sections that are skipped or unread get no reader, and their keys are passed over because
      // CheckSections or CheckTypes already reported them.
      reader = m_skipped.count(section) ? std::nullopt : ReaderOf(section);
      seen.clear();
      continue;
    }
    const size_t separator = line.find(" = ");
    // Lines without " = " were already reported by CheckLines.
    if (!reader || separator == std::string::npos || isComment(line)) continue;
    const std::string key = line.substr(0, separator);
    // Duplicates are found without regard to case, matching how the engine treats key names.
    std::string folded = key;
    std::transform(folded.begin(), folded.end(), folded.begin(), ascii::lower);
    if (!seen.insert(folded).second) {
      Report(static_cast<long>(i), true, "the key " + inQuotes(key) + " comes twice in [" + utf8(section) +
                                             "]: the engine reads only the first");
      continue;
    }
    // A key counts as read when some lookup of this section landed on this line.
    const bool read = std::any_of(m_lookups.begin(), m_lookups.end(), [&](const Lookup& lookup) {
      return lookup.section == section && lookup.line == static_cast<long>(i);
    });
    if (read) continue;
    // Suggestions draw on the reader's table, on the keys that were looked up in this section, and
    // on the rescaling keys.
    std::set<std::string> known = KnownKeys(*reader);
    for (const Lookup& lookup : m_lookups) {
      if (lookup.section == section) known.insert(lookup.key);
    }
    for (const CKeyInfo& info : rescaleKeys()) known.emplace(info.name);
    // Blanks around a key make it a different key: in "  width = 5" the key is "  width", which
    // trims to "width".
    std::string trimmed = key;
    trimmed.erase(0, trimmed.find_first_not_of(' '));
    trimmed.erase(trimmed.find_last_not_of(' ') + 1);
    const CKeyInfo* info = KeyInfo(*reader, trimmed);
    if (!info) {
      for (const CKeyInfo& rescale : rescaleKeys()) {
        if (ascii::equalsNoCase(rescale.name, trimmed)) info = &rescale;
      }
    }
    if (trimmed != key && info) {
      Report(static_cast<long>(i), true, "the engine never reads " + inQuotes(key) + ": blanks around the key; write \"" +
                                             utf8(trimmed) + " = ...\"");
    } else if (info) {
      Report(static_cast<long>(i), false, "the engine does not read " + inQuotes(key) + " here: " +
                                              std::string(info->meaning));
    } else {
      Report(static_cast<long>(i), true, utf8(reader->what) + " has no key " + inQuotes(key) +
                                             didYouMean(trimmed, known) + ": the engine never reads it");
    }
  }
}

// What a number's text reads as, or why it reads as something else.
std::string numberTrouble(const std::string& text, KeyType type) {
  size_t i = text.find_first_not_of(" \t");
  if (i == std::string::npos) return "is empty: the engine reads 0";
  if (text[i] == '+' || text[i] == '-') ++i;
  const bool hex = text.compare(i, 2, "0x") == 0 || text.compare(i, 2, "0X") == 0;
  if (type == KeyType::Real) {
    size_t end = i;
    while (end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '.')) ++end;
    if (end == i) return "is no number: the engine reads 0";
    if (end < text.size() && text[end] == ',')
      return "has a decimal comma: the engine reads only what comes before it; write a point";
    return text.find_first_not_of(" \t", end) == std::string::npos ? std::string()
                                                                   : "has more than a number: the engine ignores the rest";
  }
  if (hex && type != KeyType::Integer) return "is hexadecimal, but the engine reads this key in decimal: it reads 0";
  if (hex) {
    const size_t end = text.find_first_not_of("0123456789abcdefABCDEF", i + 2);
    if (end == i + 2) return "is no number: the engine reads 0";
    return end == std::string::npos || text.find_first_not_of(" \t", end) == std::string::npos
               ? std::string()
               : "has more than a number: the engine ignores the rest";
  }
  // find_first_not_of returns npos at the end of the text, so the min makes end the text's size.
  const size_t end = std::min(text.find_first_not_of("0123456789", i), text.size());
  if (end == i) return "is no number: the engine reads 0";
  if (type == KeyType::Integer && text[i] == '0' && end - i > 1)
    return "starts with 0, so the engine reads it as an octal number";
  if (text.find_first_not_of(" \t", end) != std::string::npos)
    return "has more than a whole number: the engine reads only the digits before \"" + text.substr(end) + "\"";
  return {};
}

void FileCheck::CheckValues() {
  // A line that is read as the same type more than once is checked once; a line read as two types
  // is checked for each.
  std::set<std::pair<long, KeyType>> done;
  for (const Lookup& lookup : m_lookups) {
    if (lookup.line < 0 || m_skipped.count(lookup.section) || !done.insert({lookup.line, lookup.type}).second)
      continue;
    const std::string value = Value(lookup.line, lookup.key);
    const std::string named = inQuotes(lookup.key) + " = " + inQuotes(value);
    switch (lookup.type) {
      case KeyType::Integer:
      case KeyType::Decimal:
      case KeyType::Short:
      case KeyType::Real:
        if (const std::string trouble = numberTrouble(value, lookup.type); !trouble.empty())
          Report(lookup.line, trouble.find("reads 0") != std::string::npos, named + " " + trouble);
        break;
      case KeyType::Boolean:
        // Any value containing "true" reads as true: "untrue" gives a warning. "True" does not
        // contain it and reads as false, which gives an error. An empty value gives no finding.
        if (value.find("true") == std::string::npos && value != "false" && !value.empty())
          Report(lookup.line, true, named + " reads as false: only the word true, in lower case, is true");
        else if (value.find("true") != std::string::npos && value != "true")
          Report(lookup.line, false, named + " reads as true, because it contains the word true");
        break;
      default:
        break;
    }
    const std::optional<Reader> reader = ReaderOf(lookup.section);
    const CKeyInfo* info = reader ? KeyInfo(*reader, lookup.key) : nullptr;
    // Without a reader, for instance when the page did not load, the keys of [Main] are still
    // checked against the page's table.
    if (!info && lookup.section == "Main") {
      for (const CKeyInfo& main : mainKeys()) {
        if (ascii::equalsNoCase(main.name, lookup.key)) info = &main;
      }
    }
    if (!info) continue;
    if (!info->choices.empty() && !value.empty()) {
      bool listed = false;
      // The choices are split at '|'. The loop runs until start passes the end, so the last word
      // counts: "left|center|right" gives three words, and "Center" is not listed.
      for (size_t start = 0; start <= info->choices.size();) {
        const size_t bar = std::min(info->choices.find('|', start), info->choices.size());
        listed = listed || info->choices.substr(start, bar - start) == value;
        start = bar + 1;
      }
      if (!listed) {
        std::string list;
        for (const char c : info->choices) list += c == '|' ? std::string(", ") : std::string(1, c);
        Report(lookup.line, false, named + " is none of the words the engine tells apart (" + list + "): " +
                                       std::string(info->meaning));
      }
    }
    // Role checks need the object behind the section, so they run only when there is a reader.
    if (reader) CheckRole(lookup, *reader, *info, value);
  }
}

void FileCheck::CheckRole(const Lookup& lookup, const Reader& reader, const CKeyInfo& info, const std::string& value) {
  const CProjectFolders& folders = m_project.folders;
  switch (info.role) {
    case KeyRole::None:
      break;
    case KeyRole::Picture:
    case KeyRole::Sound: {
      if (value.empty()) break;
      // Relative values are resolved against the project's folders, as the engine does.
      const std::string path = folders.Resolve(value);
      const char* what = info.role == KeyRole::Picture ? "picture" : "sound";
      if (!fileExists(path)) {
        Report(lookup.line, true, "the " + std::string(what) + " " + inQuotes(value) + " is not in the project (looked for at " +
                                      utf8(path) + ")");
      } else if (info.role == KeyRole::Picture && lookup.key != "icon") {
        const auto* image = dynamic_cast<const CImageElement*>(reader.object);
        const auto* list = dynamic_cast<const CImageList*>(reader.object);
        // An object that is neither an image nor an image list counts as shown, so nothing is
        // reported for it.
        const bool shown = image ? !image->Picture().IsNull() || image->Animated() : list ? !list->Picture().IsNull() : true;
        if (shown) break;
        QImageReader header(QString::fromStdString(projectpath::nativeName(path)));
        if (header.canRead() && header.size().isValid())
          Report(lookup.line, true, "the page's pictures use up what one page may hold before " + inQuotes(value) +
                                        ": it and the pictures after it are not shown (images become push buttons)");
        else
          Report(lookup.line, true, "the picture " + inQuotes(value) + " cannot be read (BMP, GIF or JPEG)");
      }
      break;
    }
    case KeyRole::Control: {
      // "CLSID" replaces "controlName": only the name the element uses counts.
      const auto* host = dynamic_cast<const CActiveXElement*>(reader.object);
      if (!host || host->ControlName() != value || value.empty()) break;
      if (CControlFactory::Instance().MakerOf(value, &m_document.Context()) == CControlFactory::Maker::None)
        Report(lookup.line, true, "no control is made for " + inQuotes(value) +
                                      ": it is not built in, no control plug-in declares it, and it names no file; the "
                                      "element stays an empty area");
      break;
    }
    case KeyRole::Element: {
      // Element ids are not checked in PreLoad scripts and their items; they get this warning
      // instead.
      if (reader.preLoad) {
        Report(lookup.line, false, "PreLoad scripts run before the page is built: the element " + inQuotes(value) +
                                       " is not there yet");
        break;
      }
      // Only a miss in the id registry is reported. Suggestions come from the ids of the loaded
      // elements.
      if (m_document.Context().Ids().Find(value)) break;
      std::set<std::string> ids;
      if (const CBrowser* page = m_document.Page()) {
        for (const auto& child : page->LoadedChildren()) {
          if (!child->m_strId.empty()) ids.insert(child->m_strId);
        }
      }
      Report(lookup.line, true, "no element of this page has the id " + inQuotes(value) + didYouMean(value, ids));
      break;
    }
    case KeyRole::Script: {
      const CBrowser* page = m_document.Page();
      std::set<std::string> names;
      if (page) {
        for (const auto& script : page->Scripts()) names.insert(script->m_strName);
      }
      if (!names.count(value))
        Report(lookup.line, true, "the page has no script named " + inQuotes(value) + didYouMean(value, names));
      break;
    }
    case KeyRole::Page: {
      std::string command;
      m_data.GetString(lookup.section, "command", command);
      // A page value counts only on an item whose command is ChangePage, compared without regard
      // to case.
      if (!ascii::equalsNoCase(command, "ChangePage") || value.empty()) break;
      // The value is looked for as a data-file entry: its file name with the extension ".zeb",
      // compared without regard to case. Failing that, it is looked for as a file at the resolved
      // path.
      const std::string generic = projectpath::fileName(projectpath::changeExtension(value, ".zeb"));
      if (m_project.HasPage(generic) || fileExists(folders.Resolve(value))) break;
      Report(lookup.line, true, "the page " + inQuotes(value) + " is not in the project: there is no data file " +
                                    inQuotes(generic) + didYouMean(generic, m_project.pageNames));
      break;
    }
  }
}

void FileCheck::CheckScripts() {
  const CBrowser* page = m_document.Page();
  if (!page) return;
  // Names that scripts of the page are run by.
  std::set<std::string> called = {"OnLoad", "OnUnload"};
  bool hostedPages = false;
  for (const Lookup& lookup : m_lookups) {
    if (lookup.key == "scriptName" && lookup.line >= 0) called.insert(Value(lookup.line, lookup.key));
  }
  // A hosted control made by the Browser maker can run page scripts under names this check cannot
  // see, so then any name is accepted.
  for (const auto& child : page->LoadedChildren()) {
    if (const auto* host = dynamic_cast<const CActiveXElement*>(child.get()))
      hostedPages = hostedPages || CControlFactory::Instance().MakerOf(host->ControlName(), &m_document.Context()) ==
                                       CControlFactory::Maker::Browser;
  }
  const auto check = [&](const CScriptableObject& owner, const std::set<std::string>& events, bool anyName) {
    std::set<std::string> names;
    for (const auto& script : owner.Scripts()) {
      long line = -1;
      for (const Lookup& lookup : m_lookups) {
        if (lookup.section == script->m_strSection && lookup.key == "name") line = lookup.line;
      }
      if (line < 0) {
        for (size_t i = 0; i < m_lines.size(); ++i) {
          if (m_lines[i] == "[" + script->m_strSection + "]") line = static_cast<long>(i);
        }
      }
      const std::string& name = script->m_strName;
      // Only the first script with a given name on one object runs.
      if (!names.insert(name).second) {
        Report(line, false, "a script before this one on the same object is also named " + inQuotes(name) +
                                ": only the first runs");
        continue;
      }
      if (name == "PreLoad" && dynamic_cast<const CBrowser*>(&owner)) {
        const bool early = script->m_strSection == "Script_1" || script->m_strSection == "Script_2" ||
                           script->m_strSection == "Script_3";
        if (!early) Report(line, false, "only the page's scripts 1 to 3 run as PreLoad: this one never runs");
        continue;
      }
      if (events.count(name) || anyName) continue;
      std::set<std::string> near = events;
      Report(line, false, "no event runs the script " + inQuotes(name) + " of " +
                              (dynamic_cast<const CBrowser*>(&owner) ? std::string("the page")
                                                                     : "[" + utf8(owner.m_strSection) + "]") +
                              didYouMean(name, near));
    }
  };
  check(*page, called, hostedPages);
  const std::set<std::string> mouse = {"OnMouseDown", "OnMouseUp", "OnMouseIn", "OnMouseOut"};
  for (const auto& child : page->LoadedChildren()) {
    const auto* owner = dynamic_cast<const CScriptableObject*>(child.get());
    if (!owner) continue;
    // A control's events come from the factory. When none are known (nullopt), its scripts are not
    // checked.
    if (const auto* host = dynamic_cast<const CActiveXElement*>(child.get())) {
      // A control's events are its own; a plug-in's are known only to it.
      const std::optional<std::vector<std::string>> events =
          CControlFactory::Instance().EventsOf(host->ControlName(), &m_document.Context());
      if (events) check(*owner, std::set<std::string>(events->begin(), events->end()), false);
      continue;
    }
    // Elements that are not controls run scripts only for the four mouse events.
    check(*owner, mouse, false);
  }
}

void FileCheck::CheckElements() {
  const CBrowser* page = m_document.Page();
  if (!page) return;
  // The first element that failed to load keeps the rest from loading.
  const size_t loaded = page->LoadedChildren().size();
  // The first child past the loaded ones is the one that failed. Only a missing frame of an image
  // list is reported as the reason.
  if (loaded < page->Children().size()) {
    const auto* list = dynamic_cast<const CImageList*>(page->Children()[loaded].get());
    long line = -1;
    for (const Lookup& lookup : m_lookups) {
      if (lookup.section == page->Children()[loaded]->m_strSection && lookup.key == "frame") line = lookup.line;
    }
    const std::string frames = list && !list->Frames().empty()
                                   ? "the frames are 0 to " + std::to_string(list->Frames().size() - 1)
                                   : "the image list has no frames";
    // When that child is not an image list, the frame number shown is 0.
    Report(line, true, "frame " + std::to_string(list ? list->CurrentFrame() : 0) + " does not exist (" + frames +
                           "): this image list and every element after it are not loaded");
  }
  // Counts that reach beyond the sections there are.
  for (const Counted& counted : CountedSections()) {
    const int last = counted.first + counted.count - 1;
    const std::vector<int> present = m_data.NumberedSections(counted.prefix, counted.first, last);
    const int absent = counted.count - static_cast<int>(present.size());
    if (absent == 0) continue;
    int missing = counted.first;
    for (const int n : present) {
      if (n != missing) break;
      ++missing;
    }
    Report(counted.line, false,
           utf8(counted.key) + " is " + std::to_string(counted.count) + ", but there is no [" + utf8(counted.prefix) +
               std::to_string(missing) + "]" +
               (absent > 1 ? " (and " + std::to_string(absent - 1) + " more are missing)" : std::string()));
  }
}

std::vector<FileCheck::Counted> FileCheck::CountedSections() const {
  std::vector<Counted> counted;
  std::set<std::pair<std::string, std::string>> seen;
  for (const Lookup& lookup : m_lookups) {
    // Each count key is taken once per section. Counts in skipped sections are ignored, like their
    // other keys.
    if (lookup.line < 0 || m_skipped.count(lookup.section) || !seen.insert({lookup.section, lookup.key}).second)
      continue;
    Counted range{lookup.line, lookup.key, {}, 1, 0};
    // numScripts in [Main] counts "Script_<n>", and elsewhere "<section>_Script_<n>".
    // numParameters alone starts at 0.
    if (lookup.key == "numElements") range.prefix = "Element_";
    else if (lookup.key == "numScripts") range.prefix = lookup.section == "Main" ? "Script_" : lookup.section + "_Script_";
    else if (lookup.key == "numScriptItems") range.prefix = lookup.section + "_ScriptItem_";
    else if (lookup.key == "numParameters") range.prefix = lookup.section + "_Param_", range.first = 0;
    else continue;
    m_data.GetDecimal(lookup.section, lookup.key, range.count);
    // Far more than any page has; a larger count says nothing more.
    range.count = std::clamp(range.count, 0, 10000);
    counted.push_back(std::move(range));
  }
  return counted;
}

// The data files of the project, as they are stored; empty with the reason
// when the project cannot be read.
std::vector<Source> readProject(const std::string& project, ProjectReport& report, std::string& failure) {
  // The failure is set only when the project cannot be read at all, or when an entry of the
  // container is damaged.
  std::vector<Source> sources;
  const std::string native = projectpath::nativeName(project);
  std::error_code error;
  const auto readFile = [](const std::string& path, std::string& text) {
    return regularfile::readAll(path, kContainerLimit, text);
  };
  const auto addFolder = [&](const std::string& folder, const std::string& shownFolder) {
    for (const std::string& file : CMultiFileZez::DataFilesOf(projectpath::nativeName(folder))) {
      Source source;
      source.entry = projectpath::fileName(cp1252::fromUtf8(file));
      source.shown = shownFolder + utf8(source.entry);
      if (readFile(file, source.text)) sources.push_back(std::move(source));
    }
  };
  // For a folder, every data file in it is a source, shown with the folder in front of its name.
  if (std::filesystem::is_directory(native, error)) {
    report.folders.SetProjectDir(project.ends_with('/') ? project : project + "/");
    addFolder(project, utf8(report.folders.ProjectDir()));
  } else {
    report.folders.SetProjectDir(projectpath::folderOf(project));
    // For a container, entries are read in order. A damaged entry stops the reading with a
    // failure, but the entries before it are still returned and checked.
    CZezStream stream(kContainerLimit);
    if (stream.open(native)) {
      std::string name;
      std::uint32_t size = 0;
      while (stream.readHeader(name, size) == CZezStream::Header::Entry) {
        Source source;
        if (!stream.charge(CZezStream::kEntryCost + name.size()) || !stream.readText(size, source.text)) {
          failure = "the entry " + utf8(name) + " of the container is damaged; zez check says more";
          break;
        }
        source.entry = name;
        source.shown = utf8(name);
        sources.push_back(std::move(source));
      }
    } else {
      // Otherwise the path is one data file. The data files in its folder are added too, so its
      // page changes can be matched. The file itself is added only when that listing does not
      // already hold an entry of the same name.
      Source self;
      if (!readFile(native, self.text)) {
        failure = std::filesystem::exists(native, error) ? "it cannot be read" : "it does not exist";
        return {};
      }
      addFolder(projectpath::folderOf(project), utf8(projectpath::folderOf(project)));
      self.entry = projectpath::fileName(project);
      self.shown = utf8(project);
      const bool listed = std::any_of(sources.begin(), sources.end(), [&](const Source& s) { return s.entry == self.entry; });
      if (!listed) sources.push_back(std::move(self));
    }
  }
  if (sources.empty() && failure.empty()) failure = "it holds no data file";
  // The page names feed HasPage in lower case and didYouMean as written.
  for (const Source& source : sources) {
    std::string lower = source.entry;
    std::transform(lower.begin(), lower.end(), lower.begin(), cp1252::toLower);
    report.pages.insert(lower);
    report.pageNames.insert(source.entry);
  }
  return sources;
}

}  // namespace

std::string CProjectCheck::Finding::Text() const {
  return file + ":" + std::to_string(line) + ": " + (error ? "error: " : "warning: ") + message;
}

int CProjectCheck::Errors() const {
  return static_cast<int>(std::count_if(m_findings.begin(), m_findings.end(), [](const Finding& f) { return f.error; }));
}

bool CProjectCheck::Run(const std::string& project) {
  m_findings.clear();
  m_strFailure.clear();
  ProjectReport report{m_findings};
  const std::vector<Source> sources = readProject(project, report, m_strFailure);
  // Nothing is checked without sources; the reason is then in m_strFailure.
  if (sources.empty()) return false;
  m_nFiles = static_cast<int>(sources.size());
  // Control making is switched off while the files are loaded for checking, and switched on again
  // once all of them are done.
  CControlFactory::Instance().SetMakesControls(false);
  for (const Source& source : sources) {
    const size_t first = m_findings.size();
    FileCheck(source, report).Run();
    // Only this file's findings are sorted. The stable sort keeps the order of the checks among
    // findings on the same line.
    std::stable_sort(m_findings.begin() + static_cast<long>(first), m_findings.end(),
                     [](const Finding& a, const Finding& b) { return a.line < b.line; });
  }
  CControlFactory::Instance().SetMakesControls(true);
  return true;
}

}  // namespace autorun
