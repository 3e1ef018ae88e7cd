// dzBitmapsFromGif on arbitrary bytes, in the palette mode the input's size picks.
#include <cstdint>

#include "GifBitmaps.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pixmo::ScreenImage out;
  pixmo::Reason reason = pixmo::Reason::None;
  pixmo::bitmapsFromGif(data, size, int(size % 5), out, reason, 1 << 18);
  return 0;
}
