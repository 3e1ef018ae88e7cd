#include "ZezStream.h"

#include <algorithm>
#include <cstring>

#include <unistd.h>

#include "RegularFile.h"

namespace autorun {

namespace {
const char kMagic[4] = {'V', 'e', 'x', 'o'};
const char kTag[3] = {'Z', 'E', 'B'};
}  // namespace

CZezStream::~CZezStream() {
  if (m_file) gzclose(m_file);
}

bool CZezStream::open(const std::string& path) {
  // A pipe or device named as a container is no container.
  const int fd = regularfile::openForReading(path);
  if (fd < 0) return false;
  m_file = gzdopen(fd, "rb");
  if (!m_file) {
    ::close(fd);
    return false;
  }
  char magic[4];
  return gzread(m_file, magic, 4) == 4 && std::memcmp(magic, kMagic, 4) == 0;
}

bool CZezStream::readNumber(std::uint32_t& value) {
  unsigned char b[4];
  if (gzread(m_file, b, 4) != 4) return false;
  value = static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
          static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
  return true;
}

CZezStream::Header CZezStream::readHeader(std::string& name, std::uint32_t& size) {
  char tag[3];
  const int got = gzread(m_file, tag, 3);
  if (got == 0) {
    // The end of the data, unless the compressed stream broke off or is damaged.
    int error = Z_OK;
    gzerror(m_file, &error);
    return error == Z_OK ? Header::End : Header::Broken;
  }
  if (got != 3 || std::memcmp(tag, kTag, 3) != 0) return Header::Broken;

  unsigned char shortLength = 0;
  if (gzread(m_file, &shortLength, 1) != 1) return Header::Broken;
  std::uint32_t length = shortLength;
  if (shortLength == 255 && !readNumber(length)) return Header::Broken;
  if (length > kMaxNameLength) return Header::Broken;
  char buf[kMaxNameLength];
  if (length > 0 && gzread(m_file, buf, length) != static_cast<int>(length)) return Header::Broken;
  name.assign(buf, length);
  return readNumber(size) ? Header::Entry : Header::Broken;
}

bool CZezStream::readLines(std::uint32_t size, std::vector<std::string>& lines) {
  // The size counts the final byte, so an entry without one is broken.
  if (size == 0 || size > m_nBudget) return false;
  const z_off_t start = gztell(m_file);
  if (start < 0) return false;
  const z_off_t textEnd = start + static_cast<z_off_t>(size) - 1;
  char buf[1024];
  for (;;) {
    // Where the line reader really is: a zero byte inside a line makes it
    // consume more than the characters it returns.
    const z_off_t at = gztell(m_file);
    if (at < 0) return false;
    if (at >= textEnd) break;
    // gzgets reads at most limit - 1 characters, so it never passes the text's end.
    const int limit = static_cast<int>(std::min<z_off_t>(textEnd - at + 1, sizeof buf));
    if (!gzgets(m_file, buf, limit)) return false;
    const size_t length = std::strlen(buf);
    if (!charge(length + kLineCost)) return false;
    std::string line(buf, length);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    lines.push_back(std::move(line));
  }
  char last;
  return gzread(m_file, &last, 1) == 1;
}

bool CZezStream::SplitLines(std::string_view text, std::uint64_t& budget, std::vector<std::string>& lines,
                            std::vector<int>* startLines) {
  constexpr size_t kRead = 1023;  // what one gzgets with the 1024-byte buffer takes at most
  size_t at = 0;
  int line = 1;
  while (at < text.size()) {
    if (startLines) startLines->push_back(line);
    const size_t feed = text.find('\n', at);
    const size_t end = std::min(feed == std::string_view::npos ? text.size() : feed + 1, at + kRead);
    std::string_view read = text.substr(at, end - at);
    at = end;
    if (read.back() == '\n') ++line;
    read = read.substr(0, std::min(read.find('\0'), read.size()));
    if (read.size() + kLineCost > budget) return false;
    budget -= read.size() + kLineCost;
    while (!read.empty() && (read.back() == '\r' || read.back() == '\n')) read.remove_suffix(1);
    lines.emplace_back(read);
  }
  return true;
}

bool CZezStream::readText(std::uint32_t size, std::string& text) {
  if (size == 0 || !charge(size)) return false;
  text.resize(size);
  if (gzread(m_file, text.data(), size) != static_cast<int>(size)) return false;
  text.pop_back();  // the entry's final byte
  return true;
}

bool CZezStream::charge(std::uint64_t cost) {
  if (cost > m_nBudget) return false;
  m_nBudget -= cost;
  return true;
}

bool CZezStream::skip(std::uint32_t size) {
  if (size == 0 || size > m_nBudget) return false;
  char buf[4096];
  while (size > 0) {
    const unsigned piece = std::min<std::uint32_t>(size, sizeof buf);
    if (gzread(m_file, buf, piece) != static_cast<int>(piece)) return false;
    size -= piece;
  }
  return true;
}

}  // namespace autorun
