#pragma once
// Reading side of the project container: the magic, entry headers and entry
// texts, all through zlib's gzip reader, which passes plain files through.
// Shared by CMultiFileZez (all entries) and CDataFile (one entry).
//
// A container comes from outside and may lie: a header can announce more bytes
// than the stream holds, and a small compressed file can inflate to gigabytes.
// The reader therefore never reads past the end an entry announces, keeps only
// the lines that really arrived, and stops at a memory limit set by the caller.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <zlib.h>

namespace autorun {

// What a container read may hold in memory unless the caller sets another
// limit: far above any real project, far below what a hostile one could ask.
constexpr std::uint64_t kContainerLimit = std::uint64_t{256} << 20;

class CZezStream {
 public:
  // Longest entry name the format allows.
  static constexpr std::uint32_t kMaxNameLength = 259;
  // What each line costs in memory besides its characters; it keeps a text of
  // empty lines from taking many times the bytes it was read from.
  static constexpr std::uint64_t kLineCost = 32;
  // What each entry of a container read whole costs besides its name and
  // lines, so that millions of tiny entries count as well.
  static constexpr std::uint64_t kEntryCost = 256;

  enum class Header { Entry, End, Broken };

  // limit: the most memory that what is read through this stream may take:
  // each line its length plus kLineCost, and whatever the caller charges.
  explicit CZezStream(std::uint64_t limit) : m_nBudget(limit) {}
  ~CZezStream();
  CZezStream(const CZezStream&) = delete;
  CZezStream& operator=(const CZezStream&) = delete;

  // Opens the file and checks the magic "Vexo".
  bool open(const std::string& path);

  // Reads the next entry header: tag, name and size. End when the stream
  // ended cleanly; Broken for anything that is not the tag, a header cut
  // short, a name longer than the format allows or damaged compressed data.
  Header readHeader(std::string& name, std::uint32_t& size);

  // Reads the text of an entry of the given size as lines, with the line ends
  // removed, by the line reader's 1024-byte rule, then the entry's final byte.
  // False when the size is larger than what is left of the limit, when the
  // lines would take more than that, or when the stream ends or fails before
  // the entry does.
  bool readLines(std::uint32_t size, std::vector<std::string>& lines);

  // The lines of a text as readLines makes them of an entry holding that
  // text, for data files that are not packed: reads end at a line feed or
  // after 1023 characters, a zero byte ends what a read keeps, and the line
  // ends are removed. False when the lines would take more than budget
  // (which is reduced by what they take). startLines, when given, gets for
  // each line the number of the text's line it starts in (from 1).
  static bool SplitLines(std::string_view text, std::uint64_t& budget, std::vector<std::string>& lines,
                         std::vector<int>* startLines = nullptr);

  // The bytes of an entry's text as they are stored, then its final byte; as
  // readLines, but without taking the text apart.
  bool readText(std::uint32_t size, std::string& text);

  // Takes cost from what is left of the limit; false when it does not fit.
  bool charge(std::uint64_t cost);

  // Passes over an entry that is not wanted. False as readLines: an entry
  // larger than the limit is not read either.
  bool skip(std::uint32_t size);

 private:
  bool readNumber(std::uint32_t& value);

  gzFile m_file = nullptr;
  std::uint64_t m_nBudget;
};

}  // namespace autorun
