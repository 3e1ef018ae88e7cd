#include "LzwEncoder.h"

#include <bit>
#include <cstring>

namespace pixmo {

namespace {

uint64_t toLittleEndian(uint64_t v) {
  if constexpr (std::endian::native == std::endian::big) return __builtin_bswap64(v);
  return v;
}

}  // namespace

LzwEncoder::LzwEncoder(int minCodeSize, std::vector<uint8_t>& out)
    : m_minCodeSize(minCodeSize), m_clear(1 << minCodeSize), m_out(out) {
  resetTable();
  emit(m_clear);
}

void LzwEncoder::resetTable() {
  std::memset(m_slots, 0xFF, sizeof m_slots);
  std::memset(m_recent, 0xFF, sizeof m_recent);
  m_width = m_minCodeSize + 1;
  m_limit = 1 << m_width;
  m_next = m_clear + 2;
}

// The slot that holds (prefix, suffix), or the empty slot where it belongs:
// start at ((suffix << 5) ^ prefix) mod 5003, then step forward by 1, 3, 5, ...
// The slots of four probes are known in advance, so they are loaded together.
int LzwEncoder::findSlot(int prefix, int suffix) const {
  const uint32_t key = uint32_t(suffix) << 12 | uint32_t(prefix);
  auto wrap = [](int slot) {
    if (slot >= kSlots) slot -= kSlots;
    return slot >= kSlots ? slot - kSlots : slot;
  };
  auto holds = [&](uint32_t entry) { return entry == kEmpty || entry >> 12 == key; };
  int slot = wrap((suffix << 5) ^ prefix);
  // Stepping by odd numbers reaches (5003 + 1) / 2 different slots in as many probes.
  for (int step = 1; step < kSlots + 1; step += 8) {
    const int s1 = wrap(slot + step), s2 = wrap(s1 + step + 2), s3 = wrap(s2 + step + 4);
    const uint32_t e0 = m_slots[slot], e1 = m_slots[s1], e2 = m_slots[s2], e3 = m_slots[s3];
    if (holds(e0)) return slot;
    if (holds(e1)) return s1;
    if (holds(e2)) return s2;
    if (holds(e3)) return s3;
    slot = wrap(s3 + step + 6);
  }
  // Should all of those be taken, any slot found the same way on lookup and
  // insertion will do.
  for (slot = 0; slot < kSlots; ++slot)
    if (holds(m_slots[slot])) break;
  return slot;
}

void LzwEncoder::put(const uint8_t* pixels, size_t count) {
  size_t i = 0;
  if (m_current < 0 && count > 0) m_current = pixels[i++];
  // The current code lives in a local: this loop runs once per pixel.
  int current = m_current;
  for (; i < count; ++i) {
    const int byte = pixels[i];
    const uint32_t recent = m_recent[current];
    if (static_cast<int>(recent >> 12) == byte) {
      current = static_cast<int>(recent & 0xFFF);
      continue;
    }
    const int slot = findSlot(current, byte);
    const uint32_t entry = m_slots[slot];
    if (entry != kEmpty) {
      m_recent[current] = uint32_t(byte) << 12 | (entry & 0xFFF);
      current = static_cast<int>(entry & 0xFFF);
      continue;
    }
    emit(current);
    const int before = m_next;
    if (m_next <= 4095) {
      m_slots[slot] = (uint32_t(byte) << 12 | uint32_t(current)) << 12 | uint32_t(m_next);
      m_recent[current] = uint32_t(byte) << 12 | uint32_t(m_next);
      ++m_next;
    }
    if (before == m_limit) {
      if (m_width < 12) {
        ++m_width;
        m_limit <<= 1;
      } else {
        emit(m_clear);
        resetTable();
      }
    }
    current = byte;
  }
  m_current = current;
}

void LzwEncoder::finish() {
  if (m_current >= 0) {
    emit(m_current);
    // The reader adds an entry for this last code too, and may widen before
    // the end code: so must the writer, or the end code is misread.
    if (m_next == m_limit && m_width < 12) ++m_width;
  }
  emit(m_clear + 1);
  if (m_bitCount > 0) m_block[m_blockBytes++] = static_cast<uint8_t>(m_bits);
  m_bitCount = 0;
  writeBlock();
  m_out.push_back(0);
}

void LzwEncoder::writeBlock() {
  if (m_blockBytes == 0) return;
  m_out.push_back(static_cast<uint8_t>(m_blockBytes));
  m_out.insert(m_out.end(), m_block, m_block + m_blockBytes);
  m_blockBytes = 0;
}

void LzwEncoder::emit(int code) {
  // A sub-block goes out once more than 2007 bits wait (251 or 252 bytes);
  // the unfinished byte stays behind for the next block.
  if (m_blockBytes * 8 + m_bitCount > 2007) writeBlock();
  // Without branches: store 8 bytes, keep the whole ones (at most two).
  uint64_t bits = m_bits | uint64_t(code) << m_bitCount;
  const int count = m_bitCount + m_width;
  const uint64_t stored = toLittleEndian(bits);
  std::memcpy(m_block + m_blockBytes, &stored, 8);
  const int whole = count >> 3;
  m_blockBytes += size_t(whole);
  m_bits = bits >> (8 * whole);
  m_bitCount = count & 7;
}

}  // namespace pixmo
