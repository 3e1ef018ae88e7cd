// dzBitmapsFromGif on a GIF held in memory.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ScreenImage.h"

namespace pixmo {

// The first image as screen bitmaps. True also for a file without an image
// (all outputs empty); false when the file is not a GIF, its image header is
// cut short, the image has more than maxPixels pixels or memory runs out.
// reason receives the reader's outcome, also a damaged code stream.
bool bitmapsFromGif(const uint8_t* data, size_t size, int mode, ScreenImage& out, Reason& reason,
                    uint64_t maxPixels);

}  // namespace pixmo
