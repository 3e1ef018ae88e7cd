// Reading the first image of a GIF held in memory, as the file functions
// of the interface do; the error code is returned, not stored.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pixmo {

// The block of GetFileInformation (header and colour table only), or null.
uint8_t* readGifInformation(const uint8_t* data, size_t size, uint16_t& error);

// The block of ReadGraphicFile, or null. A block comes back with error 2 or
// 4 when the image data is damaged. A first image with more than maxPixels
// pixels counts as a failed allocation.
uint8_t* readGifImage(const uint8_t* data, size_t size, uint16_t& error, uint64_t maxPixels = UINT64_MAX);

}  // namespace pixmo
