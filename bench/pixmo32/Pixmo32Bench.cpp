// Pixmo32 against giflib, in one binary on the same files: decoding a GIF
// into a packed bitmap block, and writing a block as a GIF file.
#include <benchmark/benchmark.h>
#include <gif_lib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "Pixmo32.h"

namespace {

struct Image {
  const char* name;
  int width, height, bits;
  std::vector<uint8_t> indices;  // top row first
  std::vector<GifColorType> colours;
};

// A photograph-like picture: smooth shading with fine texture, in 256
// colours with ordered dithering, as GIF exports of photos look.
Image photo() {
  Image img{"photo 1024x768 8-bit", 1024, 768, 8, {}, {}};
  for (int i = 0; i < 256; ++i)
    img.colours.push_back({uint8_t((i >> 5) * 255 / 7), uint8_t(((i >> 2) & 7) * 255 / 7), uint8_t((i & 3) * 85)});
  static const int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  std::mt19937 random(1);
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      const double t = (kBayer[y & 3][x & 3] / 16.0 - 0.5) + (random() % 100) / 400.0;
      auto level = [&](double v, int steps) { return std::clamp(int(v * steps + t), 0, steps); };
      const double r = 0.5 + 0.5 * std::sin(x / 90.0 + y / 140.0);
      const double g = 0.5 + 0.5 * std::sin(y / 70.0) * std::cos(x / 110.0);
      const double b = 0.5 + 0.5 * std::cos((x + y) / 160.0);
      img.indices.push_back(uint8_t(level(r, 7) << 5 | level(g, 7) << 2 | level(b, 3)));
    }
  return img;
}

// A screen graphic: flat areas, frames and lines of text in 16 of 256 colours.
Image graphic() {
  Image img{"graphic 1024x768 8-bit", 1024, 768, 8, {}, {}};
  for (int i = 0; i < 256; ++i) img.colours.push_back({uint8_t(i * 16), uint8_t(255 - i * 16), uint8_t(i * 5)});
  std::mt19937 random(2);
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      uint8_t v = uint8_t(((x / 128) + (y / 96)) % 4);
      if (x % 128 < 2 || y % 96 < 2) v = 15;
      if (y % 24 > 14 && y % 24 < 22 && x % 128 > 10 && x % 128 < 110 && random() % 3 == 0) v = 12;
      img.indices.push_back(v);
    }
  return img;
}

const std::vector<Image>& images() {
  static const std::vector<Image> all = {photo(), graphic()};
  return all;
}

std::string tempPath(const std::string& name) { return "/tmp/pixmo32-bench-" + std::to_string(getpid()) + "-" + name; }

bool writeGiflib(const std::string& path, const Image& img, const uint8_t* rowsTopFirst, ptrdiff_t rowStep) {
  int error = 0;
  GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
  ColorMapObject* map = GifMakeMapObject(1 << img.bits, img.colours.data());
  bool ok = EGifPutScreenDesc(gif, img.width, img.height, img.bits, 0, map) == GIF_OK &&
            EGifPutImageDesc(gif, 0, 0, img.width, img.height, false, nullptr) == GIF_OK;
  for (int y = 0; ok && y < img.height; ++y)
    ok = EGifPutLine(gif, const_cast<GifPixelType*>(rowsTopFirst + y * rowStep), img.width) == GIF_OK;
  ok = EGifCloseFile(gif, &error) == GIF_OK && ok;
  GifFreeMapObject(map);
  return ok;
}

// The packed 8-bit block, as both decoders must deliver it.
struct BlockLayout {
  size_t stride, colours, size;
  explicit BlockLayout(const Image& img)
      : stride(4 * ((size_t(img.width) * 8 + 31) / 32)), colours(256), size(40 + 4 * 256 + stride * img.height) {}
};

// giflib: DGifSlurp, then the rows and colour table moved into a block.
void* readGiflib(const char* path) {
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path, &error);
  if (!gif || DGifSlurp(gif) != GIF_OK) std::abort();
  const SavedImage& image = gif->SavedImages[0];
  const int w = image.ImageDesc.Width, h = image.ImageDesc.Height;
  const size_t stride = 4 * ((size_t(w) * 8 + 31) / 32);
  auto* block = static_cast<uint8_t*>(std::calloc(1, 40 + 1024 + stride * h));
  std::memcpy(block + 4, &w, 4);
  std::memcpy(block + 8, &h, 4);
  block[0] = 40, block[12] = 1, block[14] = 8;
  const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
  for (int i = 0; i < map->ColorCount; ++i) {
    block[40 + 4 * i] = map->Colors[i].Blue;
    block[41 + 4 * i] = map->Colors[i].Green;
    block[42 + 4 * i] = map->Colors[i].Red;
  }
  uint8_t* rows = block + 40 + 1024;
  for (int y = 0; y < h; ++y) std::memcpy(rows + (h - 1 - y) * stride, image.RasterBits + size_t(y) * w, w);
  DGifCloseFile(gif, &error);
  return block;
}

// The two contenders of one comparison, on the same file or block.
struct Contest {
  std::function<void()> ours, giflib;
};

Contest decodeContest(const Image& img, const std::string& path) {
  writeGiflib(path, img, img.indices.data(), img.width);
  return {[path] { std::free(ReadGraphicFile(path.c_str())); }, [path] { std::free(readGiflib(path.c_str())); }};
}

Contest encodeContest(const Image& img, const std::string& path) {
  // An 8-bit block of the picture; giflib gets the same rows, top row first.
  const BlockLayout layout(img);
  auto block = std::make_shared<std::vector<uint8_t>>(layout.size, 0);
  uint8_t* b = block->data();
  b[0] = 40, b[12] = 1, b[14] = 8;
  std::memcpy(b + 4, &img.width, 4);
  std::memcpy(b + 8, &img.height, 4);
  const uint32_t colours = 256;
  std::memcpy(b + 32, &colours, 4);
  uint8_t* rows = b + 40 + 1024;
  for (int y = 0; y < img.height; ++y)
    std::memcpy(rows + (img.height - 1 - y) * layout.stride, img.indices.data() + size_t(y) * img.width, img.width);
  const uint8_t* top = rows + (img.height - 1) * layout.stride;
  const ptrdiff_t step = -ptrdiff_t(layout.stride);
  return {[block, path] {
            if (WriteGraphicFile(path.c_str(), block->data()) != 1) std::abort();
          },
          [block, path, &img, top, step] {
            if (!writeGiflib(path, img, top, step)) std::abort();
          }};
}

double threadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + t.tv_nsec * 1e-9;
}

// Each iteration runs one contender; Ratio_ runs both in turn and reports
// giflib's CPU time over ours, which stays steady on a busy machine.
void run(benchmark::State& state, Contest (*make)(const Image&, const std::string&), int who) {
  const Image& img = images()[state.range(0)];
  state.SetLabel(img.name);
  const std::string path = tempPath("bench.gif");
  const Contest contest = make(img, path);
  double ours = 0, giflib = 0;
  for (auto _ : state) {
    if (who != 1) {
      const double t = threadCpuSeconds();
      contest.ours();
      ours += threadCpuSeconds() - t;
    }
    if (who != 0) {
      const double t = threadCpuSeconds();
      contest.giflib();
      giflib += threadCpuSeconds() - t;
    }
  }
  state.SetItemsProcessed(state.iterations() * int64_t(img.width) * img.height);
  if (who == 2) state.counters["giflib/Pixmo32"] = giflib / ours;
  std::remove(path.c_str());
}

void Decode_Pixmo32(benchmark::State& s) { run(s, decodeContest, 0); }
void Decode_giflib(benchmark::State& s) { run(s, decodeContest, 1); }
void Ratio_Decode(benchmark::State& s) { run(s, decodeContest, 2); }
void Encode_Pixmo32(benchmark::State& s) { run(s, encodeContest, 0); }
void Encode_giflib(benchmark::State& s) { run(s, encodeContest, 1); }
void Ratio_Encode(benchmark::State& s) { run(s, encodeContest, 2); }

}  // namespace

BENCHMARK(Decode_Pixmo32)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(Decode_giflib)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(Ratio_Decode)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(Encode_Pixmo32)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(Encode_giflib)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(Ratio_Encode)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
