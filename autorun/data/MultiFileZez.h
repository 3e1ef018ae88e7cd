#pragma once
// A project container read into memory: every entry becomes a CDataFile, in
// the order read or added. Entries are looked up by name (case-insensitive,
// Windows-1252 letters included) and stepped through in a ring.

#include <memory>
#include <string>
#include <vector>

#include "DataFile.h"

namespace autorun {

class CMultiFileZez {
 public:
  CMultiFileZez() = default;
  virtual ~CMultiFileZez() = default;
  CMultiFileZez(const CMultiFileZez&) = delete;
  CMultiFileZez& operator=(const CMultiFileZez&) = delete;

  // Appends every entry of the container file. True when the stream ended
  // cleanly after the last entry; entries read before a broken one stay. The
  // entries read by one call take at most limit bytes (see CZezStream): a
  // hostile container cannot fill the memory with many entries either.
  bool Open(const std::string& path, std::uint64_t limit = kContainerLimit);

  // Appends the data files of a project that is not packed: every regular
  // file of the folder whose name ends in ".zeb" (any letter case), in name
  // order, read as an entry holding it would be (CDataFile::LoadPlainFile).
  // Together they take at most limit bytes, counted as for a container; the
  // files beyond are left out. False when the folder holds no data file.
  bool OpenFolder(const std::string& folder, std::uint64_t limit = kContainerLimit);
  // The data files of a folder that OpenFolder reads, in that order.
  static std::vector<std::string> DataFilesOf(const std::string& folder);

  // Appends a data file (null is ignored) and returns the last entry.
  CDataFile* Add(std::unique_ptr<CDataFile> dataFile);

  CDataFile* FindByName(const std::string& name) const;
  // The entry after (before) the given one, wrapping around; null with fewer
  // than two entries or for a data file that is not in the list.
  CDataFile* Next(const CDataFile* dataFile) const;
  CDataFile* Prev(const CDataFile* dataFile) const;

  size_t Count() const { return m_files.size(); }
  CDataFile* At(size_t index) const { return m_files[index].get(); }
  void Destroy() { m_files.clear(); }

 private:
  long IndexOf(const CDataFile* dataFile) const;

  std::vector<std::unique_ptr<CDataFile>> m_files;
};

}  // namespace autorun
