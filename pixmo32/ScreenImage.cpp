/*
 * Decodes one GIF image into 32-bit host bitmaps and palettes, and exposes those objects through a
 * small C interface. decodeScreenImage checks the pixel limit and allocates the image, plus a mask
 * when the control extension marks a transparent index. It then hands a ScreenRowSink to
 * decodeLzw, which calls putRow for each decoded row and clearRow for rows the data never reached.
 * Each row's indices are mapped through a 256-entry colour array built once from the colour table.
 * The palette is built afterwards from the same altered table, so the transparent entry is black
 * in both the pixels and the palette.
 */
#include "ScreenImage.h"

#include <algorithm>
#include <array>
#include <new>

#include "ByteOrder.h"
#include "ErrorState.h"
#include "LzwDecoder.h"
#include "PackedBitmap.h"

namespace pixmo {

namespace {

constexpr uint32_t kWhite = 0x00FFFFFF;

uint32_t rgbAt(const ColourTable& table, int i) {
  // Packs entry i of the colour table's RGB bytes as 0x00RRGGBB; i must be below table.size().
  return uint32_t(table.rgb[3 * i]) << 16 | uint32_t(table.rgb[3 * i + 1]) << 8 | table.rgb[3 * i + 2];
}

// The pixels are left for a ScreenRowSink to fill.
BitmapPtr makeBitmap(int width, int height) {
  BitmapPtr bitmap(new PixmoBitmap);
  bitmap->width = width;
  bitmap->height = height;
  bitmap->pixels.reset(new uint32_t[size_t(width) * size_t(height)]);
  return bitmap;
}

// Turns decoded rows into screen pixels, through the colour table as the
// image's bits per pixel hold it; rows the data never reached are black,
// and opaque in the mask.
class ScreenRowSink : public RowSink {
 public:
  ScreenRowSink(const ColourTable& table, int bits, int transparentIndex, PixmoBitmap& image,
                PixmoBitmap* mask)
      : m_mask(mask), m_image(image), m_transparent(transparentIndex) {
    // An index keeps only the bits the image has, as in its packed rows.
    const int indexMask = (1 << bits) - 1;
    for (int i = 0; i < 256; ++i)
      m_colours[i] = (i & indexMask) < table.size() ? rgbAt(table, i & indexMask) : 0;
  }

  void putRow(int imageRow, const uint8_t* indices) override {
    const size_t width = size_t(m_image.width);
    const uint32_t* colours = m_colours.data();
    uint32_t* out = m_image.pixels.get() + size_t(imageRow) * width;
    // Eight indices per load leave the table look-ups as the only work per pixel.
    size_t x = 0;
    for (; x + 8 <= width; x += 8) {
      // Byte k of the little-endian load is the index of pixel x + k.
      const uint64_t eight = loadLe64(indices + x);
      for (int k = 0; k < 8; ++k) out[x + k] = colours[(eight >> (8 * k)) & 0xFF];
    }
    // The remaining width % 8 pixels are looked up one at a time.
    for (; x < width; ++x) out[x] = colours[indices[x]];
    if (!m_mask) return;
    const int transparent = m_transparent;
    uint32_t* mask = m_mask->pixels.get() + size_t(imageRow) * width;
    // A mask pixel is white only where the row's index equals the transparent index, and 0
    // everywhere else.
    for (size_t x = 0; x < width; ++x) mask[x] = indices[x] == transparent ? kWhite : 0;
  }

  void clearRow(int imageRow) override {
    const size_t width = size_t(m_image.width);
    std::fill_n(m_image.pixels.get() + size_t(imageRow) * width, width, 0);
    // Zero gives a black image pixel and an opaque mask pixel.
    if (m_mask) std::fill_n(m_mask->pixels.get() + size_t(imageRow) * width, width, 0);
  }

 private:
  PixmoBitmap* m_mask;
  PixmoBitmap& m_image;
  std::array<uint32_t, 256> m_colours;
  int m_transparent;
};

}  // namespace

PalettePtr makePalette(int mode, const ColourTable& table) {
  // Returns null for tables of fewer than 5 bits and for modes outside the system-to-image range.
  if (table.bits < 5 || mode < PIXMO_PALETTE_SYSTEM || mode > PIXMO_PALETTE_IMAGE) return nullptr;
  PalettePtr palette(new PixmoPalette);
  static constexpr uint8_t kLevels8[] = {0, 63, 95, 127, 159, 191, 223, 255};
  static constexpr uint8_t kLevels4[] = {0, 127, 191, 255};
  const int count = mode == PIXMO_PALETTE_IMAGE ? table.size() : 256;
  for (int i = 0; i < count; ++i) {
    PixmoPaletteEntry e{};
    if (mode == PIXMO_PALETTE_SYSTEM) {
      e = {static_cast<uint8_t>(i), 0, 0, PIXMO_PALETTE_EXPLICIT};
    } else if (mode == PIXMO_PALETTE_CUBE) {
      // Red takes 8 levels from bits 0–2, green 8 levels from bits 3–5, and blue 4 levels from
      // bits 6–7, so the 256 entries form an 8×8×4 cube. For example, i = 200 gives red 0, green
      // 63 and blue 255.
      e = {kLevels8[i & 7], kLevels8[(i >> 3) & 7], kLevels4[i >> 6], 0};
    } else {
      e = {table.rgb[3 * i], table.rgb[3 * i + 1], table.rgb[3 * i + 2], 0};
    }
    palette->entries.push_back(e);
  }
  return palette;
}

Reason decodeScreenImage(ByteReader& in, const ImageHeader& header,
                         const std::optional<ControlExtension>& control, int paletteMode, ScreenImage& out,
                         uint64_t maxPixels) {
  const int width = header.width(), height = header.height();
  // The limit is checked before anything is allocated.
  if (header.pixels() > maxPixels) return Reason::TooManyPixels;
  const BitmapLayout layout = BitmapLayout::forGif(width, height, header.table.bits);
  const bool transparent = control && control->transparent();
  // A copy, so blacking the transparent entry leaves the header's table unchanged.
  ColourTable table = header.table;
  try {
    out.image = makeBitmap(width, height);
    if (transparent) {
      out.mask = makeBitmap(width, height);
      const int index = control->transparentIndex();
      // A transparent index at or past the table's end has no entry to black out.
      if (index < table.size()) {
        table.rgb[3 * index] = table.rgb[3 * index + 1] = table.rgb[3 * index + 2] = 0;
      }
    }
    ScreenRowSink sink(table, layout.bits, transparent ? control->transparentIndex() : -1, *out.image,
                       out.mask.get());
    // The byte read here is the code size byte that starts the image data.
    out.decodeResult = decodeLzw(in, in.byte(), {width, height, header.interlaced()}, sink);
    // Made from the altered table, so a transparent entry is black here as well.
    out.palette = makePalette(paletteMode, table);
  } catch (const std::bad_alloc&) {
    // Allocation failure in the bitmaps, the sink or the palette is reported as NoMemory. A
    // damaged code stream is not an error here; it is kept in decodeResult.
    return Reason::NoMemory;
  }
  return Reason::None;
}

}  // namespace pixmo

extern "C" {

const uint32_t* PixmoBitmapPixels(const PixmoBitmap* bitmap, int* width, int* height) {
  // A null bitmap reports a size of 0 × 0 and returns null pixels.
  if (width) *width = bitmap ? bitmap->width : 0;
  if (height) *height = bitmap ? bitmap->height : 0;
  return bitmap ? bitmap->pixels.get() : nullptr;
}

int PixmoPaletteEntries(const PixmoPalette* palette, PixmoPaletteEntry* entries) {
  if (!palette) return 0;
  // Called with null entries, this only returns the count. A caller then passes a buffer of at
  // least that many entries.
  if (entries) std::copy(palette->entries.begin(), palette->entries.end(), entries);
  return static_cast<int>(palette->entries.size());
}

void PixmoDeleteObject(void* object) {
  if (!object) return;
  // The first field of both object types is their kind. Anything that is not a bitmap is deleted
  // as a palette.
  if (*static_cast<const PixmoKind*>(object) == PixmoKind::Bitmap) delete static_cast<PixmoBitmap*>(object);
  else delete static_cast<PixmoPalette*>(object);
}

}  // extern "C"
