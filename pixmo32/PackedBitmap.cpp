/*
 * Builds the packed bitmap block that holds a GIF image. forGif picks 1, 4 or 8 bits per pixel
 * from the colour table's bits and derives the row stride. allocateBlock mallocs the header and
 * colour table, plus room for the rows when asked, then fills the header fields and turns the
 * table's red, green, blue triples into blue, green, red, 0 entries. packRow turns one row of
 * colour indices into the chosen depth and zeroes the row's padding.
 */
#include "PackedBitmap.h"

#include <cstdlib>
#include <cstring>

#include "ByteOrder.h"

namespace pixmo {

namespace {

void writeLe32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

// Little-endian: the first byte is the low one.
uint16_t readLe16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

BitmapLayout BitmapLayout::forGif(int width, int height, int tableBits) {
  BitmapLayout layout;
  layout.width = width;
  layout.height = height;
  layout.bits = tableBits == 1 ? 1 : tableBits <= 4 ? 4 : 8;
  // Rounds each row up to whole 32-bit words, e.g. width 10 at 4 bits is 40 bits, (40 + 31) / 32 =
  // 2 words, 8 bytes.
  layout.stride = 4 * ((size_t(width) * layout.bits + 31) / 32);
  layout.colours = size_t(1) << layout.bits;
  return layout;
}

uint8_t* allocateBlock(const BitmapLayout& layout, const ColourTable& table, bool withRows) {
  auto* block =
      static_cast<uint8_t*>(std::malloc(layout.pixelOffset() + (withRows ? layout.imageSize() : 0)));
  if (!block) return nullptr;
  // Only the header and colour table are zeroed, so header fields not written below stay 0; the
  // rows are left unset for the sink.
  std::memset(block, 0, layout.pixelOffset());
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
  // Stops at the smaller of the two counts: a table of 4 colours in a 4-bit layout of 16 leaves
  // entries 4 to 15 at the memset's 0.
  for (int i = 0; i < table.size() && size_t(i) < layout.colours; ++i, entry += 4) {
    entry[0] = table.rgb[3 * i + 2];
    entry[1] = table.rgb[3 * i + 1];
    entry[2] = table.rgb[3 * i];
  }
  return block;
}

void packRow(const BitmapLayout& layout, const uint8_t* indices, uint8_t* row) {
  const size_t width = size_t(layout.width);
  size_t used;  // bytes that hold pixels
  switch (layout.bits) {
    case 8:
      std::memcpy(row, indices, width);
      used = width;
      break;
    case 4: {
      // Each byte is built in a register and stored once.
      const size_t pairs = width / 2;
      for (size_t i = 0; i < pairs; ++i)
        row[i] = static_cast<uint8_t>(indices[2 * i] << 4 | (indices[2 * i + 1] & 0x0F));
      // An odd last pixel goes in the high nibble, with the low nibble 0.
      if (width & 1) row[pairs] = static_cast<uint8_t>(indices[width - 1] << 4);
      used = (width + 1) / 2;
      break;
    }
    default: {
      // The low bits of eight indices gathered into one byte by a multiply,
      // the first index in the most significant bit.
      const size_t octets = width / 8;
      for (size_t i = 0; i < octets; ++i) {
        const uint64_t eight = loadLe64(indices + 8 * i);
        // The mask keeps bit 0 of each index, and the multiply moves index k to bit 7 - k of the
        // top byte; for example indices 1,0,0,0,0,0,0,0 give 0x80.
        row[i] = static_cast<uint8_t>(((eight & 0x0101010101010101) * 0x8040201008040201) >> 56);
      }
      used = octets;
      if (width % 8) {
        unsigned last = 0;
        // The leftover indices fill the top bits first, e.g. width 10 puts indices 8 and 9 in bits
        // 7 and 6.
        for (size_t x = 8 * octets; x < width; ++x) last |= (indices[x] & 1u) << (7 - x % 8);
        row[used++] = static_cast<uint8_t>(last);
      }
      break;
    }
  }
  // For width 10 at 1 bit, 2 bytes are used and the stride is 4, so 2 padding bytes are zeroed.
  std::memset(row + used, 0, layout.stride - used);
}

}  // namespace pixmo
