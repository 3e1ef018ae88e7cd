#pragma once
// Reading side of the project container: the magic, entry headers and entry
// texts, all through zlib's gzip reader, which passes plain files through.
// Shared by CMultiFileZez (all entries) and CDataFile (one entry).

#include <cstdint>
#include <string>
#include <vector>

#include <zlib.h>

namespace autorun {

class CZezStream {
 public:
  // Longest entry name that is read; the rest of a longer name stays in the stream.
  static constexpr std::uint32_t kMaxNameLength = 259;

  enum class Header { Entry, End, Mismatch };

  CZezStream() = default;
  ~CZezStream();
  CZezStream(const CZezStream&) = delete;
  CZezStream& operator=(const CZezStream&) = delete;

  // Opens the file and checks the magic "Vexo".
  bool open(const std::string& path);

  // Reads the next entry header: tag, name and size. End when nothing was
  // left to read, Mismatch for anything that is not the tag.
  Header readHeader(std::string& name, std::uint32_t& size);

  // Reads the text of an entry of the given size as lines, with the line
  // ends removed, by the line reader's 1024-byte rule.
  void readLines(std::uint32_t size, std::vector<std::string>& lines);

  // Discards bytes: an entry that is not wanted, or an entry's final byte.
  void skip(std::uint64_t count);

 private:
  std::uint32_t readNumber();

  gzFile m_file = nullptr;
};

}  // namespace autorun
