#include "LzwDecoder.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "ByteOrder.h"

namespace pixmo {

namespace {

constexpr int kMaxCodes = 4096;
constexpr size_t kMaxString = kMaxCodes;  // no string is longer than the table
// Room behind the output for the longest string, stored 8 bytes at a time.
constexpr size_t kTail = kMaxString + 8;
// Positions in the output are 32-bit: a GIF image has at most 65535 x 65535 pixels.
static_assert(uint64_t(0xFFFF) * 0xFFFF + kTail <= UINT32_MAX);

// Takes the codes least significant bit first straight from the data
// sub-blocks in the file. A code that lies within one sub-block is read
// with a single 4-byte load; only the few that span two go byte by byte.
class CodeReader {
 public:
  explicit CodeReader(const ByteReader& in)
      : m_data(in.data()), m_size(in.size()), m_blockEnd(in.position()) {}

  // The fast path, inlined in the decoder, works on a copy of the position:
  // a code that ends by fastEnd is read with one 4-byte load at block.
  struct Cursor {
    const uint8_t* block;
    unsigned bit;
    unsigned fastEnd;
  };
  Cursor cursor() const { return {m_block, m_bit, m_fastEnd}; }
  void setBit(unsigned bit) { m_bit = bit; }

  static int readFast(const Cursor& c, unsigned mask) {
    return static_cast<int>((loadLe32(c.block + (c.bit >> 3)) >> (c.bit & 7)) & mask);
  }

  // The next code of width bits, byte by byte and across sub-blocks; false
  // when the data ends first.
  bool readAcross(int width, int& code) {
    unsigned value = 0;
    for (int have = 0; have < width;) {
      if (m_bit == m_blockBits) {
        if (!nextBlock()) return false;
        continue;
      }
      const unsigned take = std::min(8 - (m_bit & 7), unsigned(width - have));
      value |= ((m_block[m_bit >> 3] >> (m_bit & 7)) & ((1u << take) - 1)) << have;
      have += int(take);
      m_bit += take;
    }
    code = static_cast<int>(value);
    return true;
  }

  // Why the data ended, once read has returned false.
  Reason endReason() const { return m_shortBlock ? Reason::ShortSubBlock : Reason::DataEnded; }

  // Behind the sub-block that holds the last code read, or, when the data
  // ended, behind the terminator or at the end of the file. A sub-block is
  // entered only when a code needs its bits.
  size_t position() const { return m_blockEnd; }

 private:
  bool nextBlock() {
    if (m_ended) return false;
    const size_t count = m_blockEnd < m_size ? m_data[m_blockEnd] : 0;
    if (count == 0 || m_size - m_blockEnd - 1 < count) {
      // A sub-block cut short by the end of the file is not used at all.
      m_blockEnd = count == 0 ? std::min(m_blockEnd + 1, m_size) : m_size;
      m_shortBlock = count != 0;
      m_ended = true;
      return false;
    }
    m_block = m_data + m_blockEnd + 1;
    m_blockEnd += 1 + count;
    m_bit = 0;
    m_blockBits = 8 * unsigned(count);
    // The 4-byte load must stay inside the data: it may read past the
    // sub-block into the next count byte, never past the end of the file.
    const size_t room = m_size - (m_blockEnd - count);
    m_fastEnd = room >= 4 ? std::min(m_blockBits, unsigned(8 * std::min<size_t>(room - 3, 256))) : 0;
    return true;
  }

  const uint8_t* m_data;
  size_t m_size;
  size_t m_blockEnd;  // behind the current sub-block
  const uint8_t* m_block = nullptr;
  unsigned m_bit = 0;        // the next bit of the current sub-block
  unsigned m_blockBits = 0;  // its size in bits
  unsigned m_fastEnd = 0;    // codes that end by here are read in one load
  bool m_ended = false;
  bool m_shortBlock = false;
};

// The output side of the decoder: the decoded bytes since the last clear
// code, from the start of the unfinished row on, in a window that holds
// every string the code table refers to; and the rows handed to the sink.
class Output {
 public:
  Output(const ImageShape& shape, RowSink& sink)
      : m_shape(shape),
        m_sink(sink),
        m_width(size_t(shape.width)),
        m_pixels(m_width * size_t(shape.height)) {}

  // The first window: most images clear their table long before it is full.
  bool start() { return m_width == 0 || grow(std::min(m_pixels, std::max<size_t>(2 * m_width, 65536))); }

  bool done() const { return m_rowsDone == m_shape.height || m_width == 0; }
  uint8_t* window() const { return m_window.get(); }
  size_t at() const { return m_at; }

  // Where the decoder has to call settle: the end of the next row, or where
  // the longest string might not fit any more.
  size_t checkpoint() const { return std::min(m_rowStart + m_width, m_capacity - kTail); }

  // Delivers the rows complete up to at and makes room for the longest
  // string; false when memory runs out.
  bool settle(size_t at) {
    m_at = at;
    for (; !done() && m_at - m_rowStart >= m_width; m_rowStart += m_width, ++m_rowsDone)
      m_sink.putRow(imageRow(), m_window.get() + m_rowStart);
    return done() || m_at + kTail <= m_capacity || grow(m_capacity);
  }

  // After a clear code no string refers to earlier output: the unfinished
  // row moves to the front of the window.
  void forgetStrings(size_t at) {
    std::memmove(m_window.get(), m_window.get() + m_rowStart, at - m_rowStart);
    m_at = at - m_rowStart;
    m_rowStart = 0;
  }

  void clearRest() {
    for (; m_rowsDone < m_shape.height; ++m_rowsDone) m_sink.clearRow(imageRow());
  }

 private:
  // Adds room for extra bytes of output; the image never needs more than
  // its pixels. Nothing is cleared: only bytes the decoder wrote are read.
  bool grow(size_t extra) {
    const size_t capacity = std::min(m_capacity - kTail + extra, m_pixels) + kTail;
    std::unique_ptr<uint8_t[]> larger(new (std::nothrow) uint8_t[capacity]);
    if (!larger) return false;
    if (m_window) std::memcpy(larger.get(), m_window.get(), m_at);
    m_window = std::move(larger);
    m_capacity = capacity;
    return true;
  }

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
  size_t m_width;
  size_t m_pixels;
  std::unique_ptr<uint8_t[]> m_window;
  size_t m_capacity = kTail;
  size_t m_at = 0;
  size_t m_rowStart = 0;
  int m_rowsDone = 0;
  int m_pass = 0;
  int m_nextRow = 0;
};

// A string is its first 8 bytes, kept here, and the rest, which stands in
// the output where the string was first decoded: as the previous string
// followed by the first byte of the next. Short strings are thus written
// from the table alone.
struct CodeTable {
  // Little-endian: the first byte lowest. The entry of the next free code
  // holds the head of the last string until the code is added.
  uint64_t head[kMaxCodes + 1];
  uint32_t start[kMaxCodes];
  uint16_t length[kMaxCodes];
};

// The state of the code stream, kept across the switch from decoding to
// merely reading codes once every row is out.
struct StreamState {
  int minCodeSize;
  int width;
  int next;
  int previous;  // the code read before, or -1 after a clear code
};

// Reads codes until the end code or an error. With kDecode the strings are
// written and rows delivered; it returns early, with done set, once every
// row is out, to go on without kDecode. The hot state lives in locals.
template <bool kDecode>
Reason run(CodeReader& codes, StreamState& s, CodeTable& table, Output& out, bool& done) {
  const int clear = 1 << s.minCodeSize;
  int width = s.width, limit = 1 << width, next = s.next, previous = s.previous;
  CodeReader::Cursor cursor = codes.cursor();
  uint8_t* window = out.window();
  size_t at = out.at(), checkpoint = out.checkpoint();
  Reason result = Reason::None;
  for (;;) {
    int code;
    if (cursor.bit + unsigned(width) <= cursor.fastEnd) [[likely]] {
      code = CodeReader::readFast(cursor, unsigned(limit - 1));
      cursor.bit += unsigned(width);
    } else {
      codes.setBit(cursor.bit);
      const bool ok = codes.readAcross(width, code);
      cursor = codes.cursor();
      if (!ok) {
        result = codes.endReason();
        break;
      }
    }
    if (code > next || unsigned(code - clear) <= 1) [[unlikely]] {
      if (code == clear) {
        width = s.minCodeSize + 1;
        limit = 1 << width;
        next = clear + 2;
        previous = -1;
        if constexpr (kDecode) {
          out.forgetStrings(at);
          at = out.at();
          checkpoint = out.checkpoint();
        }
        continue;
      }
      if (code == clear + 1) break;
      result = Reason::CodeBeyondTable;
      break;
    }
    if (previous >= 0 && next < kMaxCodes) {
      if constexpr (kDecode) {
        // The previous string, which stands right before at, and the first
        // byte of this one; for the code being added the entry still holds
        // the previous head, whose first byte it is. No branches: photos mix
        // the cases at random.
        const uint64_t prevHead = table.head[previous];
        const uint32_t prevLength = table.length[previous];
        const uint64_t first = table.head[code] & 0xFF;
        const uint64_t inHead = uint64_t(0) - uint64_t(prevLength < 8);
        table.head[next] = prevHead | (first << (8 * prevLength & 63) & inHead);
        table.start[next] = static_cast<uint32_t>(at - prevLength);
        table.length[next] = static_cast<uint16_t>(prevLength + 1);
      }
      if (++next == limit && width < 12) {
        ++width;
        limit <<= 1;
      }
    } else if (code == next) {
      result = Reason::NoPreviousString;
      break;
    }
    previous = code;
    if constexpr (kDecode) {
      const uint64_t head = table.head[code];
      const uint32_t length = table.length[code], start = table.start[code];
      storeLe64(window + at, head);
      table.head[next] = head;
      // The rest lies before at, at least 8 bytes back.
      for (uint32_t k = 8; k < length; k += 8) std::memcpy(window + at + k, window + start + k, 8);
      at += length;
      if (at >= checkpoint) [[unlikely]] {
        if (!out.settle(at)) {
          result = Reason::NoMemory;
          break;
        }
        if (out.done()) {
          done = true;
          break;
        }
        window = out.window();
        checkpoint = out.checkpoint();
      }
    }
  }
  codes.setBit(cursor.bit);
  s = {s.minCodeSize, width, next, previous};
  return result;
}

}  // namespace

Reason decodeLzw(ByteReader& in, int minCodeSize, const ImageShape& shape, RowSink& sink) {
  Output out(shape, sink);
  std::unique_ptr<CodeTable> table(new (std::nothrow) CodeTable);
  Reason result = Reason::BadCodeSize;
  if (minCodeSize >= 2 && minCodeSize <= 8) result = table && out.start() ? Reason::None : Reason::NoMemory;
  if (result == Reason::None) {
    const int clear = 1 << minCodeSize;
    for (int i = 0; i < clear; ++i) {
      table->head[i] = uint64_t(i);
      table->start[i] = 0;
      table->length[i] = 1;
    }
    CodeReader codes(in);
    StreamState state{minCodeSize, minCodeSize + 1, clear + 2, -1};
    bool done = out.done();
    if (!done) result = run<true>(codes, state, *table, out, done);
    if (done) result = run<false>(codes, state, *table, out, done);
    in.seek(codes.position());
  }
  out.clearRest();
  return result;
}

}  // namespace pixmo
