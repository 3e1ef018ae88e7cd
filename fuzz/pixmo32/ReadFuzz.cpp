// ReadGraphicFile on arbitrary bytes. A cleanly decoded image must also
// survive the writer: writing its block and reading that back gives the
// same block.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ByteOrder.h"
#include "GifImage.h"
#include "GifWriter.h"
#include "PackedBitmap.h"

namespace {
// Keeps single inputs from asking for gigabytes of pixels.
constexpr uint64_t kMaxPixels = 1 << 20;
// The round trip runs on images up to this size, to keep the fuzzer quick.
constexpr uint64_t kMaxRoundTrip = 1 << 16;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pixmo::Reason reason = pixmo::Reason::None;
  uint8_t* block = pixmo::readGifImage(data, size, reason, kMaxPixels);
  if (!block) return 0;
  const auto height = pixmo::loadLe32(block + pixmo::kFieldHeight);
  const size_t blockSize = pixmo::kHeaderSize + 4 * pixmo::loadLe32(block + pixmo::kFieldColoursUsed) +
                           pixmo::loadLe32(block + pixmo::kFieldImageSize);
  const uint64_t pixels = uint64_t(pixmo::loadLe32(block + pixmo::kFieldWidth)) * height;
  if (reason == pixmo::Reason::None && height > 0 && pixels <= kMaxRoundTrip) {
    std::vector<uint8_t> gif;
    if (pixmo::encodeGif(block, gif) != pixmo::Reason::None) std::abort();
    pixmo::Reason again = pixmo::Reason::None;
    uint8_t* copy = pixmo::readGifImage(gif.data(), gif.size(), again, kMaxPixels);
    if (!copy || again != pixmo::Reason::None || std::memcmp(copy, block, blockSize) != 0) std::abort();
    std::free(copy);
  }
  std::free(block);
  return 0;
}
