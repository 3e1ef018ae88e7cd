#include "LzwDecoder.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "ErrorState.h"

namespace pixmo {

namespace {

constexpr int kMaxCodes = 4096;
constexpr size_t kMaxString = kMaxCodes;  // no string is longer than the table
constexpr size_t kSlack = 8;              // room for an 8-byte store past a string's end

uint64_t toLittleEndian(uint64_t v) {
  if constexpr (std::endian::native == std::endian::big) return __builtin_bswap64(v);
  return v;
}

// The code stream: every data sub-block concatenated, and where each ended.
struct CodeStream {
  std::vector<uint8_t> bytes;
  struct Block {
    uint64_t endBit;      // bit offset in bytes just after this block
    size_t filePosition;  // reader position just after this block
  };
  std::vector<Block> blocks;
  size_t endPosition = 0;  // behind the terminator, or the end of the file
  bool shortBlock = false;  // the data ended with a sub-block cut short

  void read(ByteReader& in) {
    bytes.reserve(in.size() - in.position() + 4);
    for (;;) {
      const int count = in.byte();
      if (count <= 0) break;
      const size_t start = bytes.size();
      bytes.resize(start + count);
      if (!in.read(bytes.data() + start, static_cast<size_t>(count))) {
        bytes.resize(start);  // a short block is not used
        shortBlock = true;
        break;
      }
      blocks.push_back({uint64_t(bytes.size()) * 8, in.position()});
    }
    endPosition = in.position();
    bytes.resize(bytes.size() + 4, 0);  // room for a 32-bit load at the last byte
  }

  // Where a sub-block reader stops after the code that ends at bit end.
  size_t positionAfter(uint64_t end) const {
    auto it = std::lower_bound(blocks.begin(), blocks.end(), end,
                               [](const Block& b, uint64_t bit) { return b.endBit < bit; });
    return it == blocks.end() ? endPosition : it->filePosition;
  }
};

// Each code's string is kept as its last chunk of up to 8 bytes plus the code
// of the preceding part, whose length is a multiple of 8. Strings are written
// back to front in whole 8-byte stores, with no per-code stack.
struct StringTable {
  uint64_t chunk[kMaxCodes];
  uint16_t prefix[kMaxCodes];
  uint16_t lengthMinus1[kMaxCodes];
  uint8_t first[kMaxCodes];

  void init(int literals) {
    for (int i = 0; i < literals; ++i) {
      chunk[i] = toLittleEndian(uint64_t(i));
      prefix[i] = 0;
      lengthMinus1[i] = 0;
      first[i] = static_cast<uint8_t>(i);
    }
  }

  void add(int code, int previous, uint8_t byte) {
    const int used = lengthMinus1[previous] % 8 + 1;  // bytes in previous's last chunk
    if (used < 8) {
      chunk[code] = chunk[previous] | toLittleEndian(uint64_t(byte) << (8 * used));
      prefix[code] = prefix[previous];
    } else {
      chunk[code] = toLittleEndian(byte);
      prefix[code] = static_cast<uint16_t>(previous);
    }
    lengthMinus1[code] = static_cast<uint16_t>(lengthMinus1[previous] + 1);
    first[code] = first[previous];
  }

  // Writes the string of code at out; returns its length. out needs kSlack
  // bytes of room behind the string.
  size_t write(int code, uint8_t* out) const {
    const size_t length = lengthMinus1[code] + 1u;
    size_t at = lengthMinus1[code] & ~size_t(7);
    std::memcpy(out + at, &chunk[code], 8);
    for (int c = prefix[code]; at > 0; c = prefix[c]) {
      at -= 8;
      std::memcpy(out + at, &chunk[c], 8);
    }
    return length;
  }
};

// Gathers decoded pixels and hands complete rows to the sink in display rows.
class RowAssembler {
 public:
  RowAssembler(const ImageShape& shape, RowSink& sink)
      : m_shape(shape), m_sink(sink), m_done(shape.width <= 0 || shape.height <= 0) {
    m_size = std::max<size_t>(2 * size_t(std::max(shape.width, 0)), 65536) + kMaxString + kSlack;
    m_buffer.reset(new uint8_t[m_size]);  // only decoded bytes are ever delivered
  }

  bool done() const { return m_done; }
  uint8_t* cursor() { return m_buffer.get() + m_used; }

  void advance(size_t n) {
    m_used += n;
    if (m_used + kMaxString + kSlack > m_size) flush();
  }

  // Delivers every complete row held; the rest of a row moves to the front.
  void flush() {
    if (m_done) return;
    const size_t width = size_t(m_shape.width);
    size_t offset = 0;
    for (; m_used - offset >= width && !m_done; offset += width) {
      m_sink.putRow(imageRow(), m_buffer.get() + offset);
      m_done = ++m_rowsDone == m_shape.height;
    }
    std::memmove(m_buffer.get(), m_buffer.get() + offset, m_used - offset);
    m_used -= offset;
  }

 private:
  // Interlaced images come in four passes: rows 0, 8, ...; 4, 12, ...; 2, 6, ...; 1, 3, ...
  int imageRow() {
    if (!m_shape.interlaced) return m_rowsDone;
    static constexpr int kStart[] = {0, 4, 2, 1};
    static constexpr int kStep[] = {8, 8, 4, 2};
    const int row = m_nextRow;
    m_nextRow += kStep[m_pass];
    while (m_nextRow >= m_shape.height && m_pass < 3) m_nextRow = kStart[++m_pass];
    return row;
  }

  const ImageShape& m_shape;
  RowSink& m_sink;
  std::unique_ptr<uint8_t[]> m_buffer;
  size_t m_size;
  size_t m_used = 0;
  int m_rowsDone = 0;
  int m_pass = 0;
  int m_nextRow = 0;
  bool m_done;
};

Reason decode(const CodeStream& stream, int minCodeSize, StringTable& table, RowAssembler& rows,
                uint64_t& bit) {
  const int clear = 1 << minCodeSize;
  const int end = clear + 1;
  int width = minCodeSize + 1;
  int limit = 1 << width;
  int next = clear + 2;
  int previous = -1;
  const uint8_t* bytes = stream.bytes.data();
  const uint64_t totalBits = uint64_t(stream.bytes.size() - 4) * 8;
  table.init(clear);

  for (;;) {
    if (bit + width > totalBits) {
      bit = UINT64_MAX;  // the data ran out: the reader stands at its end
      return stream.shortBlock ? Reason::ShortSubBlock : Reason::DataEnded;
    }
    uint32_t word;
    std::memcpy(&word, bytes + (bit >> 3), 4);
    if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap32(word);
    const int code = static_cast<int>((word >> (bit & 7)) & ((1u << width) - 1));
    bit += width;

    if (code == clear) {
      width = minCodeSize + 1;
      limit = 1 << width;
      next = clear + 2;
      previous = -1;
      continue;
    }
    if (code == end) return Reason::None;
    if (code > next) return Reason::CodeBeyondTable;
    if (code == next) {
      // The previous string followed by its own first byte.
      if (previous < 0) return Reason::NoPreviousString;
      table.add(next, previous, table.first[previous]);
    } else if (previous >= 0 && next < kMaxCodes) {
      table.add(next, previous, table.first[code]);
    }
    if (previous >= 0 && next < kMaxCodes) {
      if (++next == limit && width < 12) {
        ++width;
        limit <<= 1;
      }
    }
    if (!rows.done()) rows.advance(table.write(code, rows.cursor()));
    previous = code;
  }
}

}  // namespace

Reason decodeLzw(ByteReader& in, int minCodeSize, const ImageShape& shape, RowSink& sink) {
  if (minCodeSize < 2 || minCodeSize > 8) return Reason::BadCodeSize;
  try {
    CodeStream stream;
    stream.read(in);
    std::unique_ptr<StringTable> table(new StringTable);  // entries are written before they are read
    RowAssembler rows(shape, sink);
    uint64_t bit = 0;
    const Reason result = decode(stream, minCodeSize, *table, rows, bit);
    rows.flush();
    in.seek(stream.positionAfter(bit));
    return result;
  } catch (const std::bad_alloc&) {
    return Reason::NoMemory;
  }
}

}  // namespace pixmo
