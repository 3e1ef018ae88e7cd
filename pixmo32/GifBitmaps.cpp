/*
 * Reads the first image of a GIF file as mask, image and palette bitmaps. dzBitmapsFromGif loads
 * the file and records the reason. bitmapsFromGif parses the header, finds the first image and
 * decodes it. On success, the three bitmaps are handed over to the caller's pointers.
 */
#include "GifBitmaps.h"

namespace pixmo {

bool bitmapsFromGif(const uint8_t* data, size_t size, int mode, ScreenImage& out, Reason& reason,
                    uint64_t maxPixels) {
  ByteReader in(data, size);
  GifHeader header;
  if ((reason = readGifHeader(in, header)) != Reason::None) return false;
  std::optional<ControlExtension> control;
  // Without an image, true comes back with reason None, as set by readGifHeader.
  if (!scanToImage(in, &control)) return true;
  ImageHeader image;
  if ((reason = readImageHeader(in, header, image)) != Reason::None) return false;
  // Clears the transparency bit in the local copy, so decodeScreenImage sees no transparent index.
  if (mode == PIXMO_NO_TRANSPARENCY && control) control->bytes[1] &= ~1;
  if ((reason = decodeScreenImage(in, image, control, mode, out, maxPixels)) != Reason::None) return false;
  reason = out.decodeResult;
  return true;
}

}  // namespace pixmo

extern "C" int dzBitmapsFromGif(const PixmoWindow* window, const char* path, unsigned short mode, PixmoBitmap** mask,
                                PixmoBitmap** image, PixmoPalette** palette) {
  using namespace pixmo;
  // Null output pointers return 0 without touching the last error.
  if (!mask || !image || !palette) return 0;
  *mask = nullptr;
  *image = nullptr;
  *palette = nullptr;
  FileBytes file;
  if (const Reason reason = loadFile(path, file); reason != Reason::None) {
    setError(reason);
    return 0;
  }
  ScreenImage out;
  Reason reason = Reason::None;
  const bool ok = bitmapsFromGif(file.data.get(), file.size, mode, out, reason, pixelLimit());
  setError(reason);
  // On failure the outputs stay null.
  if (!ok) return 0;
  // The palette is applied before ownership of the bitmaps passes to the caller.
  if (out.palette && window && window->usePalette) window->usePalette(window->context, out.palette.get());
  *mask = out.mask.release();
  *image = out.image.release();
  *palette = out.palette.release();
  return 1;
}
