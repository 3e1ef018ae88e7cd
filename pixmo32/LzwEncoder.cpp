#include "LzwEncoder.h"

#include <bit>
#include <cstring>

namespace pixmo {

namespace {

constexpr int kMaxCodes = 4096;

uint64_t toLittleEndian(uint64_t v) {
  if constexpr (std::endian::native == std::endian::big) return __builtin_bswap64(v);
  return v;
}

void writeBlock(std::vector<uint8_t>& out, const uint8_t* block, size_t bytes) {
  if (bytes == 0) return;
  out.push_back(static_cast<uint8_t>(bytes));
  out.insert(out.end(), block, block + bytes);
}

}  // namespace

// Both tables answer find(prefix, byte, slot) with the code of the string
// prefix + byte, or 0 when there is none (no string has code 0); slot is
// then where add puts it.

// For pixels of up to 4 bits: a row of children for every code, so that a
// look-up is one load. A row is cleared when its code is added.
class LzwEncoder::ChildTable {
 public:
  using Slot = uint16_t*;
  explicit ChildTable(int pixelBits) : m_shift(pixelBits) {}

  void reset(int clear, int /*next*/) { std::memset(m_child, 0, sizeof(uint16_t) * (size_t(clear) << m_shift)); }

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

// For bytes: an open hash table of codes, at most an eighth full, probed
// linearly, with the string of each code beside it. A look-up mostly takes
// one probe, and its result is used before the string is confirmed, so
// walking a string waits on one load per byte. The slots of the codes
// added are remembered, so a reset empties only those.
class LzwEncoder::HashTable {
 public:
  using Slot = uint16_t*;
  HashTable() { std::memset(m_slots, 0, sizeof m_slots); }

  void reset(int clear, int next) {
    for (int code = clear + 2; code < next; ++code) m_slots[m_slotOf[code]] = 0;
  }

  int find(int prefix, int byte, uint16_t*& slot) {
    const uint32_t key = uint32_t(prefix) << 8 | uint32_t(byte);
    for (uint32_t i = (uint32_t(prefix) * 5 ^ uint32_t(byte) << (kBits - 8)) & (kSlots - 1);; i = (i + 1) & (kSlots - 1)) {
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
  uint16_t m_slots[kSlots];  // 0 when empty: no string has code 0
  uint32_t m_keyOf[kMaxCodes];  // prefix << 8 | byte
  uint16_t m_slotOf[kMaxCodes];
};

LzwEncoder::LzwEncoder(int minCodeSize, int pixelBits, std::vector<uint8_t>& out)
    : m_minCodeSize(minCodeSize), m_clear(1 << minCodeSize), m_out(out) {
  if (pixelBits <= 4) m_children = std::make_unique<ChildTable>(pixelBits);
  else m_hash = std::make_unique<HashTable>();
  m_next = m_clear + 2;
  if (m_children) m_children->reset(m_clear, m_next);
  m_width = m_minCodeSize + 1;
  m_limit = 1 << m_width;
  emit(m_packing, m_clear, m_width);
}

LzwEncoder::~LzwEncoder() = default;

void LzwEncoder::put(const uint8_t* pixels, size_t count) {
  if (m_children) encode(*m_children, pixels, count);
  else encode(*m_hash, pixels, count);
}

template <class Table>
void LzwEncoder::encode(Table& table, const uint8_t* pixels, size_t count) {
  size_t i = 0;
  if (m_current < 0 && count > 0) m_current = pixels[i++];
  // The state lives in locals: this loop runs once per pixel.
  int current = m_current, next = m_next, width = m_width, limit = m_limit;
  Packing packing = m_packing;
  for (; i < count; ++i) {
    const int byte = pixels[i];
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
  const uint64_t stored = toLittleEndian(bits);
  std::memcpy(m_block + packing.bytes, &stored, 8);
  const int whole = count >> 3;
  packing.bytes += size_t(whole);
  packing.bits = bits >> (8 * whole);
  packing.bitCount = count & 7;
}

}  // namespace pixmo
