#include "LzwEncoder.h"

#include <algorithm>
#include <cstring>

#include "ByteOrder.h"

namespace pixmo {

namespace {

constexpr int kMaxCodes = 4096;

void writeBlock(std::vector<uint8_t>& out, const uint8_t* block, size_t bytes) {
  if (bytes == 0) return;
  out.push_back(static_cast<uint8_t>(bytes));
  out.insert(out.end(), block, block + bytes);
}

}  // namespace

// The tables answer find(prefix, byte, slot) with the code of the string
// prefix + byte, or 0 when there is none (no string has code 0); slot is
// then where add puts it.

// For pixels of 2 to 4 bits: a row of children for every code, so that a
// look-up is one load. A row is cleared when its code is added.
class LzwEncoder::ChildTable {
 public:
  using Slot = uint16_t*;
  static constexpr bool kPairs = false;
  explicit ChildTable(int pixelBits) : m_shift(pixelBits) {}

  void reset(int clear, int /*next*/) {
    std::memset(m_child, 0, sizeof(uint16_t) * (size_t(clear) << m_shift));
  }

  int find(int prefix, int byte, uint16_t*& slot) {
    slot = &m_child[(size_t(prefix) << m_shift) + size_t(byte)];
    return *slot;
  }

  void add(uint16_t* slot, int /*prefix*/, int /*byte*/, int code) {
    *slot = static_cast<uint16_t>(code);
    std::memset(&m_child[size_t(code) << m_shift], 0, sizeof(uint16_t) << m_shift);
  }

 private:
  int m_shift;  // log2 of the row width: the bits per pixel
  uint16_t m_child[kMaxCodes << 4];
};

// For 1-bit pixels: the children of every code and its grandchildren, so
// that a string goes on by two pixels per look-up. Adding a code clears its
// rows and tells its grandparent.
class LzwEncoder::PairTable {
 public:
  using Slot = uint16_t*;
  static constexpr bool kPairs = true;

  void reset(int clear, int /*next*/) {
    std::memset(m_child, 0, sizeof(uint16_t) * 2 * size_t(clear));
    std::memset(m_grandchild, 0, sizeof(uint16_t) * 4 * size_t(clear));
    std::fill_n(m_parent, clear, -1);
  }

  int find(int prefix, int bit, uint16_t*& slot) {
    slot = &m_child[2 * prefix + bit];
    return *slot;
  }
  // The code of prefix followed by two pixels, the first in bit 1 of pair, or 0.
  int findPair(int prefix, int pair) const { return m_grandchild[4 * prefix + pair]; }

  void add(uint16_t* slot, int prefix, int bit, int code) {
    *slot = static_cast<uint16_t>(code);
    std::memset(&m_child[2 * code], 0, 2 * sizeof(uint16_t));
    std::memset(&m_grandchild[4 * code], 0, 4 * sizeof(uint16_t));
    if (m_parent[prefix] >= 0)
      m_grandchild[4 * m_parent[prefix] + 2 * m_last[prefix] + bit] = static_cast<uint16_t>(code);
    m_parent[code] = static_cast<int16_t>(prefix);
    m_last[code] = static_cast<uint8_t>(bit);
  }

 private:
  uint16_t m_child[2 * kMaxCodes];
  uint16_t m_grandchild[4 * kMaxCodes];
  int16_t m_parent[kMaxCodes];  // -1 for single pixels
  uint8_t m_last[kMaxCodes];    // the last pixel of each string
};

// For bytes: an open hash table of codes, at most an eighth full, probed
// linearly, with the string of each code beside it. A look-up mostly takes
// one probe, and its result is used before the string is confirmed, so
// walking a string waits on one load per byte. The slots of the codes
// added are remembered, so a reset empties only those.
class LzwEncoder::HashTable {
 public:
  using Slot = uint16_t*;
  static constexpr bool kPairs = false;
  HashTable() { std::memset(m_slots, 0, sizeof m_slots); }

  void reset(int clear, int next) {
    for (int code = clear + 2; code < next; ++code) m_slots[m_slotOf[code]] = 0;
  }

  int find(int prefix, int byte, uint16_t*& slot) {
    const uint32_t key = uint32_t(prefix) << 8 | uint32_t(byte);
    for (uint32_t i = (uint32_t(prefix) * 5 ^ uint32_t(byte) << (kBits - 8)) & (kSlots - 1);;
         i = (i + 1) & (kSlots - 1)) {
      const int code = m_slots[i];
      if (code == 0 || m_keyOf[code] == key) {
        slot = &m_slots[i];
        return code;
      }
    }
  }

  void add(uint16_t* slot, int prefix, int byte, int code) {
    *slot = static_cast<uint16_t>(code);
    m_keyOf[code] = uint32_t(prefix) << 8 | uint32_t(byte);
    m_slotOf[code] = static_cast<uint16_t>(slot - m_slots);
  }

 private:
  static constexpr int kBits = 15;
  static constexpr uint32_t kSlots = 1u << kBits;
  uint16_t m_slots[kSlots];     // 0 when empty: no string has code 0
  uint32_t m_keyOf[kMaxCodes];  // prefix << 8 | byte
  uint16_t m_slotOf[kMaxCodes];
};

LzwEncoder::LzwEncoder(int minCodeSize, int pixelBits, std::vector<uint8_t>& out)
    : m_minCodeSize(minCodeSize), m_clear(1 << minCodeSize), m_out(out) {
  if (pixelBits == 1)
    m_pairs = std::make_unique<PairTable>();
  else if (pixelBits <= 4)
    m_children = std::make_unique<ChildTable>(pixelBits);
  else
    m_hash = std::make_unique<HashTable>();
  m_next = m_clear + 2;
  if (m_pairs) m_pairs->reset(m_clear, m_next);
  if (m_children) m_children->reset(m_clear, m_next);
  m_width = m_minCodeSize + 1;
  m_limit = 1 << m_width;
  emit(m_packing, m_clear, m_width);
}

LzwEncoder::~LzwEncoder() = default;

void LzwEncoder::put(const uint8_t* pixels, size_t count) {
  if (m_pairs)
    encode(*m_pairs, pixels, count);
  else if (m_children)
    encode(*m_children, pixels, count);
  else
    encode(*m_hash, pixels, count);
}

template <class Table>
void LzwEncoder::encode(Table& table, const uint8_t* pixels, size_t count) {
  size_t i = 0;
  if (m_current < 0 && count > 0) m_current = pixels[i++];
  // The state lives in locals: this loop runs once per pixel.
  int current = m_current, next = m_next, width = m_width, limit = m_limit;
  Packing packing = m_packing;
  while (i < count) {
    if constexpr (Table::kPairs) {
      if (i + 1 < count) {
        if (const int code = table.findPair(current, pixels[i] << 1 | pixels[i + 1])) {
          current = code;
          i += 2;
          continue;
        }
      }
    }
    const int byte = pixels[i++];
    typename Table::Slot slot;
    if (const int code = table.find(current, byte, slot)) {
      current = code;
      continue;
    }
    emit(packing, current, width);
    const int before = next;
    if (next < kMaxCodes) table.add(slot, current, byte, next++);
    if (before == limit) {
      if (width < 12) {
        ++width;
        limit <<= 1;
      } else {
        emit(packing, m_clear, width);
        table.reset(m_clear, next);
        width = m_minCodeSize + 1;
        limit = 1 << width;
        next = m_clear + 2;
      }
    }
    current = byte;
  }
  m_current = current;
  m_next = next;
  m_width = width;
  m_limit = limit;
  m_packing = packing;
}

void LzwEncoder::finish() {
  if (m_current >= 0) {
    emit(m_packing, m_current, m_width);
    // The reader adds an entry for this last code too, and may widen before
    // the end code: so must the writer, or the end code is misread.
    if (m_next == m_limit && m_width < 12) ++m_width;
  }
  emit(m_packing, m_clear + 1, m_width);
  if (m_packing.bitCount > 0) m_block[m_packing.bytes++] = static_cast<uint8_t>(m_packing.bits);
  writeBlock(m_out, m_block, m_packing.bytes);
  m_out.push_back(0);
}

inline void LzwEncoder::emit(Packing& packing, int code, int width) {
  // A sub-block goes out once more than 2007 bits wait (251 or 252 bytes);
  // the unfinished byte stays behind for the next block.
  if (packing.bytes * 8 + size_t(packing.bitCount) > 2007) {
    writeBlock(m_out, m_block, packing.bytes);
    packing.bytes = 0;
  }
  // Without branches: store 8 bytes, keep the whole ones (at most two).
  const uint64_t bits = packing.bits | uint64_t(code) << packing.bitCount;
  const int count = packing.bitCount + width;
  storeLe64(m_block + packing.bytes, bits);
  const int whole = count >> 3;
  packing.bytes += size_t(whole);
  packing.bits = bits >> (8 * whole);
  packing.bitCount = count & 7;
}

}  // namespace pixmo
