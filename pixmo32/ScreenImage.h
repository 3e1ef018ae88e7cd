// Screen bitmaps and palettes handed to the host, and the decoding of a GIF
// image straight into them: 32-bit pixels with the transparent colour black,
// and a mask that is white where the image is transparent.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "GifReader.h"
#include "Pixmo32.h"

// The opaque types of Pixmo32.h. Both start with their kind, so that one
// delete function serves them.
enum class PixmoKind : uint32_t { Bitmap = 0x424D5850, Palette = 0x504C5850 };

struct PixmoBitmap {
  PixmoKind kind = PixmoKind::Bitmap;
  int width = 0;
  int height = 0;
  std::unique_ptr<uint32_t[]> pixels;  // 0x00RRGGBB, top-down
};

struct PixmoPalette {
  PixmoKind kind = PixmoKind::Palette;
  std::vector<PixmoPaletteEntry> entries;
};

namespace pixmo {

struct ObjectDeleter {
  void operator()(void* object) const { PixmoDeleteObject(object); }
};
using BitmapPtr = std::unique_ptr<PixmoBitmap, ObjectDeleter>;
using PalettePtr = std::unique_ptr<PixmoPalette, ObjectDeleter>;

// The palette of a palette mode for an 8-bit image with this colour table;
// null for other modes and for images of fewer bits.
PalettePtr makePalette(int mode, const ColourTable& table);

struct ScreenImage {
  BitmapPtr image;
  BitmapPtr mask;  // only for a transparent image
  PalettePtr palette;
  Reason decodeResult = Reason::None;
};

// Decodes the image whose header was just read, from its code size byte on.
// With a transparent control extension the transparent index becomes black
// and a mask is made. Returns the reason when no image could be made (more
// than maxPixels pixels, no memory); a damaged code stream is only noted in
// decodeResult.
Reason decodeScreenImage(ByteReader& in, const ImageHeader& header,
                         const std::optional<ControlExtension>& control, int paletteMode, ScreenImage& out,
                         uint64_t maxPixels);

}  // namespace pixmo
