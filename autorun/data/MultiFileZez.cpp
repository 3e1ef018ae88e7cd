/*
 * Fills an owned list of data files from one container stream or from a folder of loose ".zeb"
 * files, charging each entry against one byte budget, and finds entries by name or steps through
 * them by position. Open and OpenFolder append without clearing the list, so calling both merges
 * their entries. The pointers handed out point into unique_ptrs that stay put until Destroy or
 * destruction, even as more entries are appended.
 */
#include "MultiFileZez.h"

#include <algorithm>
#include <filesystem>
#include <new>

#include "AsciiCase.h"
#include "Cp1252.h"
#include "ProjectPath.h"
#include "ZezStream.h"

namespace autorun {

bool CMultiFileZez::Open(const std::string& path, std::uint64_t limit) {
  CZezStream stream(limit);
  if (!stream.open(path)) return false;
  try {
    // The loop ends only on End (true), or on Broken, a failed charge or a failed read (false);
    // entries pushed before stay in the list.
    for (;;) {
      std::string name;
      std::uint32_t size = 0;
      switch (stream.readHeader(name, size)) {
        case CZezStream::Header::End:
          return true;
        case CZezStream::Header::Broken:
          return false;
        case CZezStream::Header::Entry:
          break;
      }
      std::vector<std::string> lines;
      // A fixed cost plus the name length is charged before the lines are read, so many empty
      // entries still use up the limit.
      if (!stream.charge(CZezStream::kEntryCost + name.size()) || !stream.readLines(size, lines))
        return false;
      auto dataFile = std::make_unique<CDataFile>();
      dataFile->m_strEntryName = std::move(name);
      dataFile->SetLines(std::move(lines));
      m_files.push_back(std::move(dataFile));
    }
  } catch (const std::bad_alloc&) {
    return false;  // below the limit, but more than the machine has left
  }
}

std::vector<std::string> CMultiFileZez::DataFilesOf(const std::string& folder) {
  std::vector<std::string> files;
  std::error_code error;
  // A directory error ends the walk quietly, returning the files found so far; a missing folder
  // gives an empty list.
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (ascii::equalsNoCase(projectpath::extensionOf(name), ".zeb") && it->is_regular_file(error))
      files.push_back(it->path().string());
  }
  // Sorted by full path in byte order, so "B.zeb" comes before "a.zeb".
  std::sort(files.begin(), files.end());
  return files;
}

bool CMultiFileZez::OpenFolder(const std::string& folder, std::uint64_t limit) {
  bool any = false;
  for (const std::string& file : DataFilesOf(folder)) {
    auto dataFile = std::make_unique<CDataFile>();
    // A file that cannot be loaded is skipped and costs nothing from the budget.
    if (limit < CZezStream::kEntryCost || !dataFile->LoadPlainFile(file, limit - CZezStream::kEntryCost)) continue;
    std::uint64_t cost = CZezStream::kEntryCost + dataFile->m_strEntryName.size();
    for (const std::string& line : dataFile->Lines()) cost += line.size() + CZezStream::kLineCost;
    // The first file that exceeds what remains of the budget ends the walk: it and every later
    // file are left out.
    if (cost > limit) break;
    limit -= cost;
    m_files.push_back(std::move(dataFile));
    any = true;
  }
  return any;
}

CDataFile* CMultiFileZez::Add(std::unique_ptr<CDataFile> dataFile) {
  if (dataFile) m_files.push_back(std::move(dataFile));
  // Returns the last entry even when null is passed; null only while the list is empty.
  return m_files.empty() ? nullptr : m_files.back().get();
}

CDataFile* CMultiFileZez::FindByName(const std::string& name) const {
  // An empty name finds nothing, even an entry whose name is empty.
  if (name.empty()) return nullptr;
  for (const auto& file : m_files) {
    if (cp1252::equalsNoCase(file->m_strEntryName, name)) return file.get();
  }
  return nullptr;
}

long CMultiFileZez::IndexOf(const CDataFile* dataFile) const {
  for (size_t i = 0; i < m_files.size(); ++i) {
    if (m_files[i].get() == dataFile) return static_cast<long>(i);
  }
  return -1;
}

CDataFile* CMultiFileZez::Next(const CDataFile* dataFile) const {
  if (m_files.size() < 2) return nullptr;
  const long i = IndexOf(dataFile);
  if (i < 0) return nullptr;
  // Wraps forward: with three entries, the one at index 2 is followed by index 0.
  return m_files[(static_cast<size_t>(i) + 1) % m_files.size()].get();
}

CDataFile* CMultiFileZez::Prev(const CDataFile* dataFile) const {
  if (m_files.size() < 2) return nullptr;
  const long i = IndexOf(dataFile);
  if (i < 0) return nullptr;
  // Adding the size before subtracting keeps the unsigned index from going below zero: index 0 of
  // three gives (0 + 3 - 1) % 3 = 2.
  return m_files[(static_cast<size_t>(i) + m_files.size() - 1) % m_files.size()].get();
}

}  // namespace autorun
