// dzBitmapsFromGif on arbitrary bytes, in the palette mode the input's size picks.
#include <cstdint>

#include "GifBitmaps.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pixmo::ScreenImage out;
  uint16_t error = 0;
  pixmo::bitmapsFromGif(data, size, int(size % 5), out, error, 1 << 18);
  return 0;
}
