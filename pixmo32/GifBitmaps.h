// dzBitmapsFromGif on a GIF held in memory.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ScreenImage.h"

namespace pixmo {

// The first image as screen bitmaps. True also for a file without an image
// (all outputs empty); false when the file is not a GIF, its image header is
// cut short or memory runs out. error receives the reader's code.
bool bitmapsFromGif(const uint8_t* data, size_t size, int mode, ScreenImage& out, uint16_t& error,
                    uint64_t maxPixels = UINT64_MAX);

}  // namespace pixmo
