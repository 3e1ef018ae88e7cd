// GIF's LZW encoder: emits a clear code whenever the table is full, and
// packs the codes into data sub-blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace pixmo {

class LzwEncoder {
 public:
  // minCodeSize 2 to 8; every pixel value must be below 2^pixelBits, and
  // pixelBits at most minCodeSize. Throws std::bad_alloc when there is no
  // memory for the tables.
  LzwEncoder(int minCodeSize, int pixelBits, std::vector<uint8_t>& out);
  ~LzwEncoder();

  void put(const uint8_t* pixels, size_t count);
  // Emits the last string and the end code and closes the sub-blocks.
  void finish();

  class ChildTable;
  class PairTable;
  class HashTable;

 private:
  // Codes packed least significant bit first, waiting in m_block: the
  // encoder's loop keeps a copy in locals.
  struct Packing {
    uint64_t bits = 0;  // fewer than 8 bits beyond the whole bytes
    int bitCount = 0;
    size_t bytes = 0;  // whole bytes in m_block
  };

  template <class Table>
  void encode(Table& table, const uint8_t* pixels, size_t count);
  void emit(Packing& packing, int code, int width);

  // The string table: which code extends a string by a byte. Which codes
  // are emitted depends only on the strings it holds, not on how it finds
  // them: one of three kinds is made, after the bits per pixel.
  std::unique_ptr<PairTable> m_pairs;
  std::unique_ptr<ChildTable> m_children;
  std::unique_ptr<HashTable> m_hash;
  int m_minCodeSize;
  int m_clear;
  int m_width = 0;
  int m_limit = 0;
  int m_next = 0;
  int m_current = -1;

  std::vector<uint8_t>& m_out;
  uint8_t m_block[256 + 8];  // 8 bytes of room for whole-word stores
  Packing m_packing;
};

}  // namespace pixmo
