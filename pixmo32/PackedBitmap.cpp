#include "PackedBitmap.h"

#include <cstdlib>
#include <cstring>

namespace pixmo {

namespace {

void writeLe32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

uint32_t readLe32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint16_t readLe16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

BitmapLayout BitmapLayout::forGif(int width, int height, int tableBits) {
  BitmapLayout layout;
  layout.width = width;
  layout.height = height;
  layout.bits = tableBits == 1 ? 1 : tableBits <= 4 ? 4 : 8;
  layout.stride = 4 * ((size_t(width) * layout.bits + 31) / 32);
  layout.colours = size_t(1) << layout.bits;
  return layout;
}

uint8_t* allocateBlock(const BitmapLayout& layout, const ColourTable& table, bool withRows) {
  const size_t size = layout.pixelOffset() + (withRows ? layout.imageSize() : 0);
  auto* block = static_cast<uint8_t*>(std::calloc(1, size));
  if (!block) return nullptr;
  writeLe32(block + kFieldHeaderSize, kHeaderSize);
  writeLe32(block + kFieldWidth, uint32_t(layout.width));
  writeLe32(block + kFieldHeight, uint32_t(layout.height));
  block[kFieldPlanes] = 1;
  block[kFieldBits] = static_cast<uint8_t>(layout.bits);
  writeLe32(block + kFieldImageSize, withRows ? uint32_t(layout.imageSize()) : 0);
  writeLe32(block + kFieldColoursUsed, uint32_t(layout.colours));
  writeLe32(block + kFieldColoursImportant, uint32_t(layout.colours));
  // Entries beyond the GIF's 2^b colours stay 0.
  uint8_t* entry = block + layout.tableOffset();
  for (int i = 0; i < table.size() && size_t(i) < layout.colours; ++i, entry += 4) {
    entry[0] = table.rgb[3 * i + 2];
    entry[1] = table.rgb[3 * i + 1];
    entry[2] = table.rgb[3 * i];
  }
  return block;
}

void packRow(const BitmapLayout& layout, uint8_t* block, int imageRow, const uint8_t* indices) {
  uint8_t* row = block + layout.pixelOffset() + size_t(layout.height - 1 - imageRow) * layout.stride;
  const int width = layout.width;
  switch (layout.bits) {
    case 8:
      std::memcpy(row, indices, size_t(width));
      break;
    case 4:
      for (int x = 0; x < width; ++x) row[x / 2] |= static_cast<uint8_t>((indices[x] & 0x0F) << (x & 1 ? 0 : 4));
      break;
    default:
      for (int x = 0; x < width; ++x) row[x / 8] |= static_cast<uint8_t>((indices[x] & 1) << (7 - (x & 7)));
      break;
  }
}

}  // namespace pixmo
