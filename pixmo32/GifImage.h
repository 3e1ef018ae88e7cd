// Reading the first image of a GIF held in memory, as the file functions
// of the interface do; the reason of a failure is returned, not stored.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ErrorState.h"

namespace pixmo {

// The block of GetFileInformation (header and colour table only), or null.
uint8_t* readGifInformation(const uint8_t* data, size_t size, Reason& reason);

// The block of ReadGraphicFile, or null. A block also comes back when the
// image data is damaged, with the reason set. A first image of more than
// maxPixels pixels is not read (Reason::TooManyPixels).
uint8_t* readGifImage(const uint8_t* data, size_t size, Reason& reason, uint64_t maxPixels);

}  // namespace pixmo
