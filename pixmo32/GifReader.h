// The structural reading steps shared by every reader of this library:
// header, scan to an image, extensions, image descriptor and colour tables.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "ByteReader.h"
#include "ErrorState.h"

namespace pixmo {

// A whole file in memory.
struct FileBytes {
  std::unique_ptr<uint8_t[]> data;
  size_t size = 0;
};

// Reads a whole file: Reason::CannotOpen when it cannot be opened or read,
// NoMemory when it does not fit in memory.
Reason loadFile(const char* path, FileBytes& file);

struct ColourTable {
  int bits = 1;  // b: the table holds 2^b RGB triplets
  std::array<uint8_t, 256 * 3> rgb{};
  int size() const { return 1 << bits; }
};

// The six bytes of a graphic control extension: block size, packed byte,
// delay (1/100 s, little-endian), transparent index, terminator.
struct ControlExtension {
  std::array<uint8_t, 6> bytes{};
  bool transparent() const { return bytes[1] & 1; }
  int disposal() const { return (bytes[1] >> 2) & 7; }
  int delay() const { return bytes[2] | bytes[3] << 8; }
  int transparentIndex() const { return bytes[4]; }
};

struct GifHeader {
  std::array<uint8_t, 13> bytes{};  // signature and logical screen descriptor
  ColourTable global;               // zeros when the file has none
  int screenWidth() const { return bytes[6] | bytes[7] << 8; }
  int screenHeight() const { return bytes[8] | bytes[9] << 8; }
};

struct ImageHeader {
  std::array<uint8_t, 9> descriptor{};  // left, top, width, height, packed byte
  ColourTable table;                    // the local table, or the global one
  int left() const { return descriptor[0] | descriptor[1] << 8; }
  int top() const { return descriptor[2] | descriptor[3] << 8; }
  int width() const { return descriptor[4] | descriptor[5] << 8; }
  int height() const { return descriptor[6] | descriptor[7] << 8; }
  uint64_t pixels() const { return uint64_t(width()) * uint64_t(height()); }
  bool interlaced() const { return descriptor[8] & 0x40; }
};

// Checks the signature (also behind a 128-byte prefix) and reads the global
// colour table.
Reason readGifHeader(ByteReader& in, GifHeader& header);

// Skips one extension after its "!". A graphic control extension is kept in
// *pending when pending is given.
void readExtension(ByteReader& in, std::optional<ControlExtension>* pending);

// Reads single bytes up to the "," of the next image, skipping extensions.
// False when the file ends or a zero byte comes first.
bool scanToImage(ByteReader& in, std::optional<ControlExtension>* pending);

// Reads the image descriptor after the "," and the local colour table, if any.
Reason readImageHeader(ByteReader& in, const GifHeader& header, ImageHeader& image);

}  // namespace pixmo
