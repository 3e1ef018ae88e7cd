// The preparation of dzPlayGif on arbitrary bytes, and one pass of
// composition over every frame, as the worker thread draws them.
#include <cstdint>
#include <memory>

#include "GifAnimation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pixmo::Reason reason = pixmo::Reason::None;
  std::unique_ptr<PixmoAnimation> animation(
      pixmo::prepareAnimation(data, size, int(size % 5), reason, 1 << 18));
  if (!animation) return 0;
  std::vector<uint32_t> composition(size_t(animation->width) * size_t(animation->height), 0x00808080);
  for (const pixmo::Frame& frame : animation->frames)
    pixmo::drawFrame(frame, composition, animation->width, animation->height);
  return 0;
}
