// Pixmo32 against giflib, in one binary on the same files: decoding a GIF
// into a packed bitmap block, into 32-bit screen pixels, and writing a block
// as a GIF file. Each contest ends with the same result on both sides.
#include <benchmark/benchmark.h>
#include <gif_lib.h>

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Pixmo32.h"

namespace {

// One test picture: one palette index byte per pixel, width * height of them, and a colour table
// that writeGiflib reads as 1 << bits entries. A transparentIndex of -1 means no transparent
// colour.
struct Image {
  std::string name;
  int width, height, bits;
  bool interlaced = false;
  int transparentIndex = -1;
  std::vector<uint8_t> indices;  // top row first
  std::vector<GifColorType> colours;
};

// Gives each channel a slowly varying level from 0 to 1. For example, channel 2 at x = y = 0 gives
// 0.5 + 0.5 * cos 0 = 1.
double smooth(int x, int y, int channel) {
  switch (channel) {
    case 0:
      return 0.5 + 0.5 * std::sin(x / 90.0 + y / 140.0);
    case 1:
      return 0.5 + 0.5 * std::sin(y / 70.0) * std::cos(x / 110.0);
    default:
      return 0.5 + 0.5 * std::cos((x + y) / 160.0);
  }
}

// A photograph-like picture: smooth shading with fine texture, dithered
// (4 x 4 ordered, plus noise) to 3-3-2 levels in 8 bits or 2-2-1 in 4 bits,
// as GIF exports of photos look.
Image photo(const char* name, int width, int height, int bits, bool interlaced) {
  Image img{name, width, height, bits, interlaced, -1, {}, {}};
  // 8 bits split 3-3-2 and 4 bits split 2-1-1 over red, green and blue, with index = r << (g + b)
  // | g << b | b. For example, 8-bit index 185 has r = 5, g = 6 and b = 1, which gives the colour
  // (182, 218, 85).
  const int rBits = bits == 8 ? 3 : 2, gBits = bits == 8 ? 3 : 1, bBits = bits == 8 ? 2 : 1;
  const int rSteps = (1 << rBits) - 1, gSteps = (1 << gBits) - 1, bSteps = (1 << bBits) - 1;
  for (int i = 0; i < (1 << bits); ++i)
    img.colours.push_back({uint8_t((i >> (gBits + bBits)) * 255 / rSteps),
                           uint8_t(((i >> bBits) & gSteps) * 255 / gSteps),
                           uint8_t((i & bSteps) * 255 / bSteps)});
  static const int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  // The fixed seed makes every run produce the same pixels, so both contenders always see
  // identical files.
  std::mt19937 random(1);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // The threshold from -0.5 to 0.4375, plus noise from 0 to 0.2475, is added before
      // truncation. A level of 0.5 with 7 steps and Bayer 0 gives 3.5 - 0.5 plus noise, which
      // becomes 3.
      const double t = (kBayer[y & 3][x & 3] / 16.0 - 0.5) + (random() % 100) / 400.0;
      auto level = [&](int channel, int steps) {
        return std::clamp(int(smooth(x, y, channel) * steps + t), 0, steps);
      };
      img.indices.push_back(
          uint8_t(level(0, rSteps) << (gBits + bBits) | level(1, gSteps) << bBits | level(2, bSteps)));
    }
  return img;
}

// A photograph in a fixed 16-colour palette with error diffusion
// (Floyd-Steinberg), the noisiest kind of GIF: few runs, many short strings.
Image diffused() {
  Image img{"diffused 4-bit", 1024, 768, 4, false, -1, {}, {}};
  for (int i = 0; i < 16; ++i) {
    // Bits 4, 2 and 1 switch red, green and blue on, and bit 8 picks 255 over 128. Index 8 would
    // repeat index 0's black, so it is replaced by light grey.
    const uint8_t high = i & 8 ? 255 : 128;
    img.colours.push_back({uint8_t(i & 4 ? high : 0), uint8_t(i & 2 ? high : 0), uint8_t(i & 1 ? high : 0)});
  }
  img.colours[8] = {192, 192, 192};
  // Each row of errors is width + 2 entries per channel: entry x + 1 belongs to pixel x, so x - 1
  // and x + 1 stay in range. The two rows swap roles by y % 2, and the next row is cleared before
  // use.
  std::vector<double> error(size_t(img.width + 2) * 3 * 2, 0.0);  // this row and the next, per channel
  std::mt19937 random(4);
  for (int y = 0; y < img.height; ++y) {
    double* here = error.data() + size_t(y % 2) * (img.width + 2) * 3;
    double* below = error.data() + size_t(1 - y % 2) * (img.width + 2) * 3;
    std::fill(below, below + (img.width + 2) * 3, 0.0);
    for (int x = 0; x < img.width; ++x) {
      double want[3];
      for (int c = 0; c < 3; ++c)
        want[c] = smooth(x, y, c) * 255 + double(random() % 16) - 8 + here[3 * (x + 1) + c];
      int best = 0;
      double bestDistance = 1e300;
      // Picks the nearest palette entry by squared RGB distance. On a tie, the lower index stays.
      for (int i = 0; i < 16; ++i) {
        const double d[3] = {want[0] - img.colours[i].Red, want[1] - img.colours[i].Green,
                             want[2] - img.colours[i].Blue};
        const double distance = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
        if (distance < bestDistance) bestDistance = distance, best = i;
      }
      img.indices.push_back(uint8_t(best));
      const double got[3] = {double(img.colours[best].Red), double(img.colours[best].Green),
                             double(img.colours[best].Blue)};
      // Floyd-Steinberg weights: 7/16 to the right, then 3/16, 5/16 and 1/16 to the lower left,
      // below and lower right.
      for (int c = 0; c < 3; ++c) {
        const double e = want[c] - got[c];
        here[3 * (x + 2) + c] += e * 7 / 16;
        below[3 * x + c] += e * 3 / 16;
        below[3 * (x + 1) + c] += e * 5 / 16;
        below[3 * (x + 2) + c] += e / 16;
      }
    }
  }
  return img;
}

// A screen graphic: flat areas, frames and lines of text in 16 colours.
Image graphic(const char* name, int bits, int transparentIndex) {
  Image img{name, 1024, 768, bits, false, transparentIndex, {}, {}};
  for (int i = 0; i < (1 << bits); ++i)
    img.colours.push_back({uint8_t(i * 16), uint8_t(255 - i * 16), uint8_t(i * 5)});
  std::mt19937 random(2);
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      // Tiles of 128 x 96 cycle through values 0 to 3, with two-pixel grid lines of 15. In rows 15
      // to 21 of each 24, one pixel in three becomes 12. For example, x = 300, y = 100 gives (2 +
      // 1) % 4 = 3. Only indices 0 to 3, 12 and 15 are used, even in 8 bits.
      uint8_t v = uint8_t(((x / 128) + (y / 96)) % 4);
      if (x % 128 < 2 || y % 96 < 2) v = 15;
      if (y % 24 > 14 && y % 24 < 22 && x % 128 > 10 && x % 128 < 110 && random() % 3 == 0) v = 12;
      img.indices.push_back(v);
    }
  return img;
}

// A page scanned at 200 dpi in black and white: lines of letter-like blots
// on white, with specks of scanner noise.
Image scan() {
  // Colour 0 is white and 1 is black; every pixel starts white.
  Image img{"scan 1-bit", 1700, 2200, 1, false, -1, {}, {{255, 255, 255}, {0, 0, 0}}};
  img.indices.assign(size_t(img.width) * img.height, 0);
  std::mt19937 random(3);
  // Text lines run every 56 rows from row 200 and stop 200 rows from the bottom. Letters are 12 to
  // 25 pixels wide and 24 or 34 tall, with strokes on both sides and every 11 rows, and one pixel
  // in nine is left out. About one letter in six is followed by an 18-pixel word gap.
  for (int line = 200; line + 40 < img.height - 200; line += 56) {
    for (int x = 150; x < img.width - 150;) {
      const int letter = 12 + int(random() % 14), tall = random() % 4 == 0 ? 34 : 24;
      for (int y = line + 34 - tall; y < line + 34; ++y)
        for (int dx = 2; dx < letter - 2; ++dx)
          if ((dx < 5 || dx > letter - 6 || (y - line) % 11 < 3) && random() % 9)
            img.indices[size_t(y) * img.width + x + dx] = 1;
      x += letter + (random() % 6 == 0 ? 18 : 0);
    }
  }
  // 3000 black specks at random places; some can land on the same pixel.
  for (int speck = 0; speck < 3000; ++speck) img.indices[random() % img.indices.size()] = 1;
  return img;
}

// A photograph in black and white with an 8 x 8 ordered halftone.
Image halftone() {
  // Here colour 0 is black and 1 is white, the reverse of scan().
  Image img{"halftone 1-bit interlaced", 1024, 768, 1, true, -1, {}, {{0, 0, 0}, {255, 255, 255}}};
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      int bayer = 0;
      // Interleaves the low three bits of x ^ y and y into a threshold from 0 to 63. For example,
      // x = 1, y = 0 gives 32, and x = y = 0 gives 0. A pixel is white when grey * 64 exceeds the
      // threshold + 0.5.
      for (int bit = 0; bit < 3; ++bit)
        bayer |= (((x >> bit) & 1) ^ ((y >> bit) & 1)) << (5 - 2 * bit) | ((y >> bit) & 1) << (4 - 2 * bit);
      const double grey = (smooth(x, y, 0) + smooth(x, y, 1) + smooth(x, y, 2)) / 3;
      img.indices.push_back(grey * 64 > bayer + 0.5 ? 1 : 0);
    }
  return img;
}

// Built once, on the first call. A benchmark's argument indexes this list, so the order here fixes
// the numbers 0 to 7.
const std::vector<Image>& images() {
  static const std::vector<Image> all = {
      photo("photo 8-bit", 1024, 768, 8, false),
      photo("photo 8-bit interlaced", 1024, 768, 8, true),
      graphic("graphic 8-bit transparent", 8, 12),
      graphic("graphic 4-bit", 4, -1),
      diffused(),
      photo("ordered 4-bit interlaced", 800, 600, 4, true),
      scan(),
      halftone(),
  };
  return all;
}

// The process id keeps two runs at the same time from writing the same file.
std::string tempPath(const std::string& name) { return "/tmp/pixmo32-bench-" + std::to_string(getpid()) + "-" + name; }

// The block layout both sides deliver and read: rows of bits per pixel,
// bottom-up, padded to four bytes.
size_t strideOf(int width, int bits) {
  // Rounds width * bits up to 32 bits. For example, the 1700-pixel 1-bit scan gives (1700 + 31) /
  // 32 = 54 words, which is 216 bytes.
  return 4 * ((size_t(width) * bits + 31) / 32);
}

// The leftmost pixel goes into the highest bits. For example, 4-bit indices 3 and 10 become 0x3A.
// Padding bytes past the last packed byte are not written, so both callers hand in zeroed blocks.
void packRow(const uint8_t* indices, int width, int bits, uint8_t* row) {
  if (bits == 8) {
    std::memcpy(row, indices, size_t(width));
    return;
  }
  const int perByte = 8 / bits;
  for (int x = 0; x < width; x += perByte) {
    unsigned byte = 0;
    for (int k = 0; k < perByte; ++k) byte = byte << bits | (x + k < width ? indices[x + k] : 0);
    row[x / perByte] = uint8_t(byte);
  }
}

// The inverse of packRow. It stops at width, so pixels in the padding bits are never written to
// indices.
void unpackRow(const uint8_t* row, int width, int bits, uint8_t* indices) {
  if (bits == 8) {
    std::memcpy(indices, row, size_t(width));
    return;
  }
  const int perByte = 8 / bits, mask = (1 << bits) - 1;
  for (int x = 0; x < width; x += perByte) {
    const unsigned byte = row[x / perByte];
    for (int k = 0; k < perByte && x + k < width; ++k)
      indices[x + k] = uint8_t(byte >> (8 - bits * (k + 1)) & mask);
  }
}

// Rows are handed to giflib in file order: interlaced images in their passes.
std::vector<int> fileOrder(int height, bool interlaced) {
  // Interlaced rows come in four passes: 0, 8, 16 and so on, then 4, 12, then 2, 6, then every odd
  // row. Each row appears exactly once.
  std::vector<int> order;
  const int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
  for (int pass = 0; pass < (interlaced ? 4 : 1); ++pass)
    for (int y = interlaced ? start[pass] : 0; y < height; y += interlaced ? step[pass] : 1)
      order.push_back(y);
  return order;
}

// Writes the image with giflib; row(y) gives image row y as indices.
bool writeGiflib(const std::string& path, const Image& img, const std::function<const uint8_t*(int)>& row) {
  int error = 0;
  GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
  ColorMapObject* map = GifMakeMapObject(1 << img.bits, img.colours.data());
  bool ok = EGifPutScreenDesc(gif, img.width, img.height, img.bits, 0, map) == GIF_OK;
  if (img.transparentIndex >= 0) {
    const GifByteType control[] = {1, 0, 0, GifByteType(img.transparentIndex)};
    ok = ok && EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control) == GIF_OK;
  }
  ok = ok && EGifPutImageDesc(gif, 0, 0, img.width, img.height, img.interlaced, nullptr) == GIF_OK;
  for (int y : fileOrder(img.height, img.interlaced))
    ok = ok && EGifPutLine(gif, const_cast<GifPixelType*>(row(y)), img.width) == GIF_OK;
  ok = EGifCloseFile(gif, &error) == GIF_OK && ok;
  GifFreeMapObject(map);
  return ok;
}

// Aborts on any open or read failure, so no contest times a broken read.
GifFileType* slurp(const char* path) {
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path, &error);
  if (!gif || DGifSlurp(gif) != GIF_OK) std::abort();
  return gif;
}

// giflib: DGifSlurp, then the rows packed and the colour table moved into a block.
void* readGiflib(const char* path) {
  GifFileType* gif = slurp(path);
  const SavedImage& image = gif->SavedImages[0];
  const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
  const int w = image.ImageDesc.Width, h = image.ImageDesc.Height;
  // Depths are rounded up to 1, 4 or 8 bits: a 2- or 3-bit map is packed as 4.
  const int bits = map->BitsPerPixel == 1 ? 1 : map->BitsPerPixel <= 4 ? 4 : 8;
  const size_t stride = strideOf(w, bits), colours = size_t(1) << bits;
  // The block is a 40-byte header (40 at 0, width at 4, height at 8, 1 at 12, bits at 14), then 4
  // bytes per colour as blue, green, red and zero, then the rows. calloc leaves unused entries and
  // padding at zero.
  auto* block = static_cast<uint8_t*>(std::calloc(1, 40 + 4 * colours + stride * h));
  std::memcpy(block + 4, &w, 4);
  std::memcpy(block + 8, &h, 4);
  block[0] = 40, block[12] = 1, block[14] = uint8_t(bits);
  for (int i = 0; i < map->ColorCount; ++i) {
    block[40 + 4 * i] = map->Colors[i].Blue;
    block[41 + 4 * i] = map->Colors[i].Green;
    block[42 + 4 * i] = map->Colors[i].Red;
  }
  uint8_t* rows = block + 40 + 4 * colours;
  // Block rows run bottom-up: GIF row y goes to block row h - 1 - y.
  for (int y = 0; y < h; ++y) packRow(image.RasterBits + size_t(y) * w, w, bits, rows + (h - 1 - y) * stride);
  int error = 0;
  DGifCloseFile(gif, &error);
  return block;
}

// giflib: DGifSlurp, then 0x00RRGGBB pixels through the colour table, and for
// a transparent image a mask, as dzBitmapsFromGif makes them.
void bitmapsGiflib(const char* path) {
  GifFileType* gif = slurp(path);
  const SavedImage& image = gif->SavedImages[0];
  const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
  GraphicsControlBlock control{};
  control.TransparentColor = NO_TRANSPARENT_COLOR;
  // With TransparentColor preset to NO_TRANSPARENT_COLOR, an image without a control extension
  // reads as having no transparent colour.
  DGifSavedExtensionToGCB(gif, 0, &control);
  uint32_t colours[256] = {};
  for (int i = 0; i < map->ColorCount; ++i)
    colours[i] =
        uint32_t(map->Colors[i].Red) << 16 | uint32_t(map->Colors[i].Green) << 8 | map->Colors[i].Blue;
  const int transparent = control.TransparentColor;
  // The transparent colour becomes black in the pixels, and the mask holds 0x00FFFFFF exactly
  // where that index occurs.
  if (transparent >= 0) colours[transparent] = 0;
  const size_t area = size_t(image.ImageDesc.Width) * image.ImageDesc.Height;
  std::unique_ptr<uint32_t[]> pixels(new uint32_t[area]);
  std::unique_ptr<uint32_t[]> mask(transparent >= 0 ? new uint32_t[area] : nullptr);
  for (size_t i = 0; i < area; ++i) pixels[i] = colours[image.RasterBits[i]];
  if (mask)
    for (size_t i = 0; i < area; ++i) mask[i] = image.RasterBits[i] == transparent ? 0x00FFFFFF : 0;
  benchmark::DoNotOptimize(pixels.get());
  benchmark::DoNotOptimize(mask.get());
  int error = 0;
  DGifCloseFile(gif, &error);
}

// The two contenders of one comparison, on the same file or block.
struct Contest {
  // Each closure repeats the whole operation. The file or block it works on is prepared when the
  // contest is made, outside the timing.
  std::function<void()> ours, giflib;
};

// Captures the image by reference. That holds up because images() keeps its vector for the whole
// program.
std::function<const uint8_t*(int)> rowsOf(const Image& img) {
  return [&img](int y) { return img.indices.data() + size_t(y) * img.width; };
}

// Writes the GIF once with giflib, then both sides read the same file. Both results are released
// with std::free.
Contest decodeContest(const Image& img, const std::string& path) {
  writeGiflib(path, img, rowsOf(img));
  return {[path] { std::free(ReadGraphicFile(path.c_str())); }, [path] { std::free(readGiflib(path.c_str())); }};
}

// Anything other than 1 from dzBitmapsFromGif aborts the run. The mask, image and palette are
// deleted in each iteration.
Contest bitmapsContest(const Image& img, const std::string& path) {
  writeGiflib(path, img, rowsOf(img));
  return {[path] {
            PixmoBitmap *mask = nullptr, *image = nullptr;
            PixmoPalette* palette = nullptr;
            if (dzBitmapsFromGif(nullptr, path.c_str(), 0, &mask, &image, &palette) != 1) std::abort();
            PixmoDeleteObject(mask);
            PixmoDeleteObject(image);
            PixmoDeleteObject(palette);
          },
          [path] { bitmapsGiflib(path.c_str()); }};
}

// Both sides start from the same packed block: giflib gets its rows unpacked
// to indices, one at a time.
Contest encodeContest(const Image& img, const std::string& path) {
  // The block has the same layout as readGiflib's. Here offset 32 also holds the colour count.
  const size_t stride = strideOf(img.width, img.bits), colours = size_t(1) << img.bits;
  auto block = std::make_shared<std::vector<uint8_t>>(40 + 4 * colours + stride * img.height, 0);
  uint8_t* b = block->data();
  b[0] = 40, b[12] = 1, b[14] = uint8_t(img.bits);
  std::memcpy(b + 4, &img.width, 4);
  std::memcpy(b + 8, &img.height, 4);
  std::memcpy(b + 32, &colours, 4);
  for (size_t i = 0; i < img.colours.size(); ++i) {
    b[40 + 4 * i] = img.colours[i].Blue;
    b[41 + 4 * i] = img.colours[i].Green;
    b[42 + 4 * i] = img.colours[i].Red;
  }
  uint8_t* rows = b + 40 + 4 * colours;
  for (int y = 0; y < img.height; ++y)
    packRow(img.indices.data() + size_t(y) * img.width, img.width, img.bits,
            rows + (img.height - 1 - y) * stride);
  // Both writers get the same features, so the contest compares equal work.
  Image plain = img;  // our writer writes neither interlace nor transparency
  plain.interlaced = false;
  plain.transparentIndex = -1;
  return {[block, path] {
            if (WriteGraphicFile(path.c_str(), block->data()) != 1) std::abort();
          },
          [block, path, plain, rows, stride] {
            std::vector<uint8_t> indices(size_t(plain.width));
            auto row = [&](int y) {
              unpackRow(rows + (plain.height - 1 - y) * stride, plain.width, plain.bits, indices.data());
              return indices.data();
            };
            if (!writeGiflib(path, plain, row)) std::abort();
          }};
}

// CPU time of the calling thread only, so waits and other threads do not count.
double threadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + t.tv_nsec * 1e-9;
}

// Each iteration runs both contenders in turn; the ratio is giflib's CPU
// time over ours, which stays steady on a busy machine.
void run(benchmark::State& state, Contest (*make)(const Image&, const std::string&)) {
  const Image& img = images()[size_t(state.range(0))];
  state.SetLabel(img.name);
  const std::string path = tempPath("bench.gif");
  const Contest contest = make(img, path);
  double ours = 0, giflib = 0;
  for (auto _ : state) {
    double t = threadCpuSeconds();
    contest.ours();
    ours += threadCpuSeconds() - t;
    t = threadCpuSeconds();
    contest.giflib();
    giflib += threadCpuSeconds() - t;
  }
  const double n = double(state.iterations());
  state.counters["Pixmo32_ms"] = 1e3 * ours / n;
  state.counters["giflib_ms"] = 1e3 * giflib / n;
  state.counters["giflib/Pixmo32"] = giflib / ours;
  std::remove(path.c_str());
}

void Decode(benchmark::State& s) {
  run(s, decodeContest);
}
void Bitmaps(benchmark::State& s) {
  run(s, bitmapsContest);
}
void Encode(benchmark::State& s) {
  run(s, encodeContest);
}

// Registers one run per image, with arguments 0 to images().size() - 1.
void allImages(benchmark::internal::Benchmark* b) {
  b->DenseRange(0, int(images().size()) - 1)->Unit(benchmark::kMillisecond);
}

// The console report, followed by the geometric mean and the lowest ratio
// of each contest over the images.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Colours are used only when stdout is a terminal.
  RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const auto ratio = run.counters.find("giflib/Pixmo32");
      // Only iteration runs carrying the ratio are kept. Each one is grouped under the name up to
      // the first '/', so "Decode/3" counts under "Decode".
      if (ratio == run.counters.end() || run.run_type != Run::RT_Iteration) continue;
      const std::string name = run.benchmark_name();
      m_ratios[name.substr(0, name.find('/'))].push_back(ratio->second.value);
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const auto& [contest, ratios] : m_ratios) {
      double logSum = 0;
      // The geometric mean as the exponent of the mean log. For example, ratios 2 and 8 give
      // exp((ln 2 + ln 8) / 2) = 4.
      for (double r : ratios) logSum += std::log(r);
      std::printf("%-8s giflib/Pixmo32: geometric mean %.2fx, lowest %.2fx over %zu images\n",
                  contest.c_str(), std::exp(logSum / double(ratios.size())),
                  *std::min_element(ratios.begin(), ratios.end()), ratios.size());
    }
  }

 private:
  std::map<std::string, std::vector<double>> m_ratios;
};

}  // namespace

BENCHMARK(Decode)->Apply(allImages);
BENCHMARK(Bitmaps)->Apply(allImages);
BENCHMARK(Encode)->Apply(allImages);

// Our own main, for the summary; it takes the place of benchmark_main's.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // Passing the reporter makes Finalize print the summary after the console table.
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
