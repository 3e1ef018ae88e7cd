// Turns a packed bitmap block into the bytes of a GIF89a file.
#pragma once

#include <cstdint>
#include <vector>

namespace pixmo {

// Returns 0, or the error code: 4 without a block, 8 for more than 8 bits
// per pixel, 6 when the encoder's tables cannot be had, 7 for a block the
// encoder cannot take.
uint16_t encodeGif(const uint8_t* block, std::vector<uint8_t>& out);

// Writes the GIF of block to path through a temporary file beside it, so a
// failure leaves no new file and any earlier file at path intact.
uint16_t writeGifFile(const char* path, const uint8_t* block);

}  // namespace pixmo
