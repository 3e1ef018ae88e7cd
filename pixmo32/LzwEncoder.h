// GIF's LZW encoder with the classic 5003-slot hash table: emits a clear
// code whenever the table is full, and packs the codes into data sub-blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pixmo {

class LzwEncoder {
 public:
  // minCodeSize 2 to 8; every pixel value must be below 2^minCodeSize.
  LzwEncoder(int minCodeSize, std::vector<uint8_t>& out);

  void put(const uint8_t* pixels, size_t count);
  // Emits the last string and the end code and closes the sub-blocks.
  void finish();

 private:
  static constexpr int kSlots = 5003;
  static constexpr uint32_t kEmpty = 0xFFFFFFFF;

  int findSlot(int prefix, int suffix) const;
  void resetTable();
  void emit(int code);
  void writeBlock();

  // A slot holds (suffix << 12 | prefix) << 12 | code. No entry can equal
  // kEmpty, since a code is always greater than its prefix.
  uint32_t m_slots[kSlots];
  // The string table proper is the hash table; this remembers, for each
  // code, the last string found or added that extends it by one byte
  // (suffix << 12 | code), which spares most look-ups in long runs.
  uint32_t m_recent[4096];
  int m_minCodeSize;
  int m_clear;
  int m_width = 0;
  int m_limit = 0;
  int m_next = 0;
  int m_current = -1;

  std::vector<uint8_t>& m_out;
  uint8_t m_block[256 + 8];  // 8 bytes of room for whole-word stores
  size_t m_blockBytes = 0;
  uint64_t m_bits = 0;
  int m_bitCount = 0;
};

}  // namespace pixmo
