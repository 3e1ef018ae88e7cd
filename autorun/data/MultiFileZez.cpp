#include "MultiFileZez.h"

#include <new>

#include "Cp1252.h"
#include "ZezStream.h"

namespace autorun {

bool CMultiFileZez::Open(const std::string& path, std::uint64_t limit) {
  CZezStream stream(limit);
  if (!stream.open(path)) return false;
  try {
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

CDataFile* CMultiFileZez::Add(std::unique_ptr<CDataFile> dataFile) {
  if (dataFile) m_files.push_back(std::move(dataFile));
  return m_files.empty() ? nullptr : m_files.back().get();
}

CDataFile* CMultiFileZez::FindByName(const std::string& name) const {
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
  return m_files[(static_cast<size_t>(i) + 1) % m_files.size()].get();
}

CDataFile* CMultiFileZez::Prev(const CDataFile* dataFile) const {
  if (m_files.size() < 2) return nullptr;
  const long i = IndexOf(dataFile);
  if (i < 0) return nullptr;
  return m_files[(static_cast<size_t>(i) + m_files.size() - 1) % m_files.size()].get();
}

}  // namespace autorun
