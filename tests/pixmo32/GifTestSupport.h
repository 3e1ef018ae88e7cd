// Helpers shared by the Pixmo32 tests: pictures, a small GIF assembler with
// its own LZW encoder, giflib as the reference codec, and block unpacking.
#pragma once

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "ErrorState.h"

namespace pixmo {
// Reasons show as numbers in test failures.
inline void PrintTo(Reason reason, std::ostream* out) {
  *out << "Reason " << int(reason);
}
}  // namespace pixmo

namespace pixmo_test {

// An indexed picture: width * height indices, top row first, and a colour
// table of 2^bits RGB triplets.
struct Picture {
  int width = 0;
  int height = 0;
  int bits = 8;
  std::vector<uint8_t> indices;
  std::vector<uint8_t> rgb;
};

// Deterministic content: runs and noise mixed, every index below 2^bits.
Picture makePicture(int width, int height, int bits, uint32_t seed);

// LZW code stream (sub-blocks and terminator) of pixels with min code size c,
// from a plain encoder with a map for its table. With clearWhenFull it sends
// a clear code when the table is full; without, it goes on with the full
// table. Sub-blocks hold 255 bytes, or are cut as Pixmo32's writer cuts them.
enum class Blocks { Full, LikeTheWriter };
std::vector<uint8_t> lzwData(const std::vector<uint8_t>& pixels, int c, bool clearWhenFull = true,
                             Blocks blocks = Blocks::Full);

// Assembles GIF files byte by byte.
class GifBuilder {
 public:
  // Header with a global colour table of 2^bits entries (none when rgb is empty).
  GifBuilder(int width, int height, int bits, const std::vector<uint8_t>& rgb);
  GifBuilder& control(int packed, int delay, int transparentIndex);
  GifBuilder& bytes(const std::vector<uint8_t>& raw);
  // An image descriptor; a local table is written when localRgb is not empty.
  GifBuilder& image(int left, int top, int width, int height, const std::vector<uint8_t>& pixels,
                    int c = 8, bool interlaced = false, const std::vector<uint8_t>& localRgb = {},
                    int localBits = 0);
  GifBuilder& trailer();
  std::vector<uint8_t> data;
};

// Interlaced images store rows in pass order.
std::vector<uint8_t> interlace(const std::vector<uint8_t>& indices, int width, int height);

// Temporary folder, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  std::string file(const std::string& name) const { return (m_path / name).string(); }
  std::string write(const std::string& name, const std::vector<uint8_t>& bytes) const;

 private:
  std::filesystem::path m_path;
};

std::vector<uint8_t> readBytes(const std::string& path);

// Writes picture with giflib's encoder.
struct GiflibOptions {
  bool interlaced = false;
  bool localTable = false;    // global table of other colours, picture's table as local
  int transparentIndex = -1;  // a graphic control extension when >= 0
};
void writeWithGiflib(const std::string& path, const Picture& picture, const GiflibOptions& options = {});

// The first image as giflib decodes it: indices in display order and its
// colour table (local or global). rowsDecoded counts the rows giflib
// delivered before an error (non-interlaced images).
struct Decoded {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> indices;
  std::vector<uint8_t> rgb;
  int rowsDecoded = 0;
  bool ok = false;
};
Decoded decodeWithGiflib(const std::string& path);

// A packed bitmap block taken apart: indices top row first, table as RGB.
struct Unpacked {
  int width = 0;
  int height = 0;
  int bits = 0;
  uint32_t imageSize = 0;
  uint32_t coloursUsed = 0;
  std::vector<uint8_t> indices;
  std::vector<uint8_t> rgb;  // coloursUsed entries
};
Unpacked unpackBlock(const void* block, bool withRows = true);

// A block for the writer: bits per pixel, indices top row first, RGB table.
std::vector<uint8_t> makeBlock(const Picture& picture, int blockBits);

}  // namespace pixmo_test
