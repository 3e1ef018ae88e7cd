// Sequential reading of a GIF file held in memory, with the semantics of
// plain file reads: short reads, seeking past the end, end of file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace pixmo {

class ByteReader {
 public:
  ByteReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

  // The next byte, or -1 at the end of the file.
  int byte() { return m_pos < m_size ? m_data[m_pos++] : -1; }

  // Reads n bytes; false on a short read, which leaves the position at the end.
  bool read(uint8_t* out, size_t n) {
    if (m_size - m_pos < n) {
      m_pos = m_size;
      return false;
    }
    std::memcpy(out, m_data + m_pos, n);
    m_pos += n;
    return true;
  }

  void skip(size_t n) { m_pos = m_size - m_pos < n ? m_size : m_pos + n; }
  void seek(size_t pos) { m_pos = pos < m_size ? pos : m_size; }
  size_t position() const { return m_pos; }
  size_t size() const { return m_size; }
  const uint8_t* data() const { return m_data; }

 private:
  const uint8_t* m_data;
  size_t m_size;
  size_t m_pos = 0;
};

}  // namespace pixmo
