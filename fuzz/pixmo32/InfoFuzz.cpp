// GetFileInformation on arbitrary bytes.
#include <cstdint>
#include <cstdlib>

#include "GifImage.h"

// Whatever readGifInformation returns is released with std::free, and the reason it sets goes
// unchecked.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pixmo::Reason reason = pixmo::Reason::None;
  std::free(pixmo::readGifInformation(data, size, reason));
  return 0;
}
