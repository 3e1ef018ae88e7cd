#include "ZezStream.h"

#include <algorithm>
#include <cstring>

namespace autorun {

namespace {
const char kMagic[4] = {'V', 'e', 'x', 'o'};
const char kTag[3] = {'Z', 'E', 'B'};
}  // namespace

CZezStream::~CZezStream() {
  if (m_file) gzclose(m_file);
}

bool CZezStream::open(const std::string& path) {
  m_file = gzopen(path.c_str(), "rb");
  if (!m_file) return false;
  char magic[4];
  return gzread(m_file, magic, 4) == 4 && std::memcmp(magic, kMagic, 4) == 0;
}

std::uint32_t CZezStream::readNumber() {
  unsigned char b[4] = {0, 0, 0, 0};
  // A short read leaves the missing bytes zero; the stream then ends at the next header.
  if (gzread(m_file, b, 4) < 0) return 0;
  return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
         static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

CZezStream::Header CZezStream::readHeader(std::string& name, std::uint32_t& size) {
  char tag[3];
  const int got = gzread(m_file, tag, 3);
  if (got <= 0) return Header::End;
  if (got != 3 || std::memcmp(tag, kTag, 3) != 0) return Header::Mismatch;

  unsigned char shortLength = 0;
  if (gzread(m_file, &shortLength, 1) != 1) shortLength = 0;
  std::uint32_t length = shortLength == 255 ? readNumber() : shortLength;
  length = std::min(length, kMaxNameLength);
  char buf[kMaxNameLength];
  const int nameRead = length ? gzread(m_file, buf, length) : 0;
  name.assign(buf, static_cast<size_t>(std::max(nameRead, 0)));
  size = readNumber();
  return Header::Entry;
}

void CZezStream::readLines(std::uint32_t size, std::vector<std::string>& lines) {
  // The first read may take up to 1023 characters whatever the size: an entry
  // must therefore hold at least one line that ends with a line break.
  std::int64_t remaining = size;
  int limit = 1024;
  char buf[1024];
  while (limit > 0) {
    if (!gzgets(m_file, buf, limit)) break;
    const size_t length = std::strlen(buf);
    if (length == 0) break;
    remaining -= static_cast<std::int64_t>(length);
    limit = static_cast<int>(std::clamp<std::int64_t>(remaining, 0, 1024));
    std::string line(buf, length);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    lines.push_back(std::move(line));
  }
}

void CZezStream::skip(std::uint64_t count) {
  char buf[1024];
  while (count > 0) {
    const unsigned piece = static_cast<unsigned>(std::min<std::uint64_t>(count, sizeof buf));
    if (gzread(m_file, buf, piece) <= 0) return;
    count -= piece;
  }
}

}  // namespace autorun
