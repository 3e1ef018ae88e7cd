// Turns a packed bitmap block into the bytes of a GIF89a file.
#pragma once

#include <cstdint>
#include <vector>

#include "ErrorState.h"

namespace pixmo {

// The GIF file of a 1-, 2-, 4- or 8-bit block, or the reason it cannot be
// written.
Reason encodeGif(const uint8_t* block, std::vector<uint8_t>& out);

// Writes the GIF of block to path through a temporary file beside it, so a
// failure leaves no new file and any earlier file at path intact.
Reason writeGifFile(const char* path, const uint8_t* block);

}  // namespace pixmo
