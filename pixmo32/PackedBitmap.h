// The packed device-independent bitmap block that images cross the
// interface in: a 40-byte header, the colour table, bottom-up rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "GifReader.h"
#include "LzwDecoder.h"

namespace pixmo {

constexpr size_t kHeaderSize = 40;

// Field offsets of the header.
enum HeaderField : size_t {
  kFieldHeaderSize = 0,
  kFieldWidth = 4,
  kFieldHeight = 8,
  kFieldPlanes = 12,
  kFieldBits = 14,
  kFieldImageSize = 20,
  kFieldColoursUsed = 32,
  kFieldColoursImportant = 36,
};

uint16_t readLe16(const uint8_t* p);

// The layout of the block that holds a GIF image.
struct BitmapLayout {
  int width = 0;
  int height = 0;
  int bits = 1;  // 1, 4 or 8
  size_t stride = 0;
  size_t colours = 0;

  // Bits per pixel from the GIF table's b: 1 stays 1, 2 to 4 give 4, 5 to 8 give 8.
  static BitmapLayout forGif(int width, int height, int tableBits);
  size_t tableOffset() const { return kHeaderSize; }
  size_t pixelOffset() const { return kHeaderSize + 4 * colours; }
  size_t imageSize() const { return stride * size_t(height); }
};

// A block with header and colour table (blue, green, red, 0), and room for
// the rows when withRows is set, which are left for a BlockRowSink to fill;
// null when memory runs out.
uint8_t* allocateBlock(const BitmapLayout& layout, const ColourTable& table, bool withRows);

// Packs width colour indices into a row of bits per pixel, padding included.
void packRow(const BitmapLayout& layout, const uint8_t* indices, uint8_t* row);

// Fills every row of a block from the decoder.
class BlockRowSink : public RowSink {
 public:
  BlockRowSink(const BitmapLayout& layout, uint8_t* block) : m_layout(layout), m_block(block) {}
  void putRow(int imageRow, const uint8_t* indices) override { packRow(m_layout, indices, row(imageRow)); }
  void clearRow(int imageRow) override { std::memset(row(imageRow), 0, m_layout.stride); }

 private:
  // Rows are stored bottom-up.
  uint8_t* row(int imageRow) const {
    return m_block + m_layout.pixelOffset() + size_t(m_layout.height - 1 - imageRow) * m_layout.stride;
  }

  const BitmapLayout& m_layout;
  uint8_t* m_block;
};

}  // namespace pixmo
