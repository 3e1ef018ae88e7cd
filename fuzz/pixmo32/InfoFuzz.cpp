// GetFileInformation on arbitrary bytes.
#include <cstdint>
#include <cstdlib>

#include "GifImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  uint16_t error = 0;
  std::free(pixmo::readGifInformation(data, size, error));
  return 0;
}
