// The walk over a GIF's blocks that adds up what its frames claim before an
// animation is started.
#include <cstdint>
#include <string>

#include "GifPlayer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  autorun::GifClaimedPixels(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
