#include "GifBitmaps.h"

#include <vector>

#include "ErrorState.h"

namespace pixmo {

bool bitmapsFromGif(const uint8_t* data, size_t size, int mode, ScreenImage& out, uint16_t& error,
                    uint64_t maxPixels) {
  ByteReader in(data, size);
  GifHeader header;
  if ((error = readGifHeader(in, header))) return false;
  std::optional<ControlExtension> control;
  if (!scanToImage(in, &control)) return true;
  ImageHeader image;
  if ((error = readImageHeader(in, header, image))) return false;
  if (mode == PIXMO_NO_TRANSPARENCY && control) control->bytes[1] &= ~1;
  if (!decodeScreenImage(in, image, control, mode, out, maxPixels)) {
    error = kNoMemory;
    return false;
  }
  error = out.decodeResult;
  return true;
}

}  // namespace pixmo

extern "C" int dzBitmapsFromGif(const PixmoWindow* window, const char* path, unsigned short mode, PixmoBitmap** mask,
                                PixmoBitmap** image, PixmoPalette** palette) {
  using namespace pixmo;
  if (!mask || !image || !palette) return 0;
  *mask = nullptr;
  *image = nullptr;
  *palette = nullptr;
  std::vector<uint8_t> bytes;
  if (!path || !loadFile(path, bytes)) {
    setError(kOpenError);
    return 0;
  }
  ScreenImage out;
  uint16_t error = kNoError;
  const bool ok = bitmapsFromGif(bytes.data(), bytes.size(), mode, out, error);
  setError(error);
  if (!ok) return 0;
  if (out.palette && window && window->usePalette) window->usePalette(window->context, out.palette.get());
  *mask = out.mask.release();
  *image = out.image.release();
  *palette = out.palette.release();
  return 1;
}
