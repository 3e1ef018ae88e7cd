/*
 * Checks dzBitmapsFromGif, which turns a GIF file into an image bitmap, an optional mask and an
 * optional palette. Each test writes a GifBuilder file into a TempDir, calls the function and
 * reads the results back through PixmoBitmapPixels and PixmoPaletteEntries. Outputs owns the three
 * results and deletes them when a case ends. The mode argument decides whether a palette is made
 * and what it holds, and failures are judged by the return value, GetError and pixmo::lastReason.
 */
#include <gtest/gtest.h>

#include "GifTestSupport.h"
#include "Pixmo32.h"

using namespace pixmo_test;

namespace {

// Gives colour i of a packed RGB table as 0x00RRGGBB, the form bitmap pixels are compared in; for
// rgb {1, 2, 3} and i 0 it is 0x010203.
uint32_t rgb32(const std::vector<uint8_t>& rgb, int i) {
  return uint32_t(rgb[3 * i]) << 16 | uint32_t(rgb[3 * i + 1]) << 8 | rgb[3 * i + 2];
}

struct Outputs {
  PixmoBitmap* mask = nullptr;
  PixmoBitmap* image = nullptr;
  PixmoPalette* palette = nullptr;
  ~Outputs() {
    PixmoDeleteObject(mask);
    PixmoDeleteObject(image);
    PixmoDeleteObject(palette);
  }
  // Copies width times height pixel words, row after row as PixmoBitmapPixels lays them out.
  std::vector<uint32_t> pixels(const PixmoBitmap* b) const {
    int w = 0, h = 0;
    const uint32_t* p = PixmoBitmapPixels(b, &w, &h);
    return {p, p + size_t(w) * h};
  }
  // Fills a 256-entry buffer and shrinks it to the count returned, so a palette is assumed to have
  // at most 256 entries.
  std::vector<PixmoPaletteEntry> entries() const {
    std::vector<PixmoPaletteEntry> e(256);
    e.resize(size_t(PixmoPaletteEntries(palette, e.data())));
    return e;
  }
};

// A 6 x 4 picture of 2^bits colours whose index 2 is transparent.
struct TransparentGif {
  // Pixels 0 and 7 are forced to the transparent index 2 and pixel 8 to 1, whatever makePicture
  // chose; other pixels may be 2 by chance, which the checks allow for.
  explicit TransparentGif(int bits) : picture(makePicture(6, 4, bits, 5)) {
    picture.indices[0] = 2;
    picture.indices[7] = 2;
    picture.indices[8] = 1;
    // The control extension sets the transparency flag for index 2 with no delay; 1-bit pictures
    // get code size 2, the smallest GIF allows.
    data = GifBuilder(6, 4, bits, picture.rgb)
               .bytes({'!', 0xFE, 2, 'h', 'i', 0})  // a comment on the way
               .control(0x01, 0, 2)
               .image(0, 0, 6, 4, picture.indices, bits < 2 ? 2 : bits)
               .trailer()
               .data;
  }
  Picture picture;
  std::vector<uint8_t> data;
};

TEST(Pixmo32Bitmaps, TransparentImageGetsAMaskAndABlackTransparentColour) {
  TempDir dir;
  for (int bits : {1, 3, 8}) {
    SCOPED_TRACE(bits);
    TransparentGif gif(bits);
    Outputs out;
    ASSERT_EQ(dzBitmapsFromGif(nullptr, dir.write("t.gif", gif.data).c_str(), 0, &out.mask, &out.image, &out.palette), 1);
    ASSERT_TRUE(out.image);
    ASSERT_TRUE(out.mask);
    EXPECT_FALSE(out.palette);
    const auto image = out.pixels(out.image), mask = out.pixels(out.mask);
    ASSERT_EQ(image.size(), 24u);
    for (size_t i = 0; i < 24; ++i) {
      // 1-bit images keep only the low bit of an index.
      const int index = gif.picture.indices[i] & ((1 << (bits == 1 ? 1 : bits <= 4 ? 4 : 8)) - 1);
      // The mask follows the file's index but the colour follows the narrowed one: at 1 bit, index
      // 2 narrows to 0, so the pixel shows colour 0 while its mask is 0x00FFFFFF.
      const bool transparent = gif.picture.indices[i] == 2;
      EXPECT_EQ(mask[i], transparent ? 0x00FFFFFFu : 0u) << i;
      EXPECT_EQ(image[i], index == 2 ? 0u : rgb32(gif.picture.rgb, index)) << i;
    }
  }
}

// Modes 1 to 3 give 256 entries for the 8-bit file, mode 4 alone drops the mask, and mode 3 on the
// 3-bit file gives no palette.
TEST(Pixmo32Bitmaps, PaletteModes) {
  TempDir dir;
  TransparentGif eightBit(8);
  TransparentGif fourBit(3);
  const std::string eight = dir.write("8.gif", eightBit.data), four = dir.write("4.gif", fourBit.data);
  struct Case {
    const char* name;
    const std::string& path;
    unsigned short mode;
    bool mask;
    int entries;
  };
  const Case cases[] = {
      {"none", eight, 0, true, 0},        {"system", eight, 1, true, 256}, {"cube", eight, 2, true, 256},
      {"image", eight, 3, true, 256},     {"other mode", eight, 7, true, 0},
      {"no transparency", eight, 4, false, 0}, {"image, 4 bits", four, 3, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Outputs out;
    ASSERT_EQ(dzBitmapsFromGif(nullptr, c.path.c_str(), c.mode, &out.mask, &out.image, &out.palette), 1);
    EXPECT_EQ(out.mask != nullptr, c.mask);
    EXPECT_EQ(PixmoPaletteEntries(out.palette, nullptr), c.entries);
  }

  Outputs system, cube, image, plain;
  dzBitmapsFromGif(nullptr, eight.c_str(), 1, &system.mask, &system.image, &system.palette);
  EXPECT_EQ(system.entries()[77].red, 77);
  EXPECT_EQ(system.entries()[77].flags, PIXMO_PALETTE_EXPLICIT);
  dzBitmapsFromGif(nullptr, eight.c_str(), 2, &cube.mask, &cube.image, &cube.palette);
  const PixmoPaletteEntry e = cube.entries()[0x4B];  // 01 001 011
  EXPECT_EQ(e.red, 127);
  EXPECT_EQ(e.green, 63);
  EXPECT_EQ(e.blue, 127);
  EXPECT_EQ(cube.entries()[255].blue, 255);
  dzBitmapsFromGif(nullptr, eight.c_str(), 3, &image.mask, &image.image, &image.palette);
  // rgb[16] is the green byte of colour 5 (3 * 5 + 1), so mode 3 copies the file's own table;
  // entry 2, the transparent index, is black.
  EXPECT_EQ(image.entries()[5].green, eightBit.picture.rgb[16]);
  EXPECT_EQ(image.entries()[2].red + image.entries()[2].green + image.entries()[2].blue, 0);
  // Mode 4: the transparent colour keeps its own entry.
  dzBitmapsFromGif(nullptr, eight.c_str(), 4, &plain.mask, &plain.image, &plain.palette);
  EXPECT_EQ(plain.pixels(plain.image)[0], rgb32(eightBit.picture.rgb, 2));
}

// The host pointer put first in PixmoWindow must come back as the callback's context, together
// with exactly the palette handed to the caller.
TEST(Pixmo32Bitmaps, TheWindowRealizesThePalette) {
  TempDir dir;
  struct Host {
    const PixmoPalette* realized = nullptr;
  } host;
  PixmoWindow window{&host, nullptr, nullptr,
                     [](void* context, const PixmoPalette* palette) { static_cast<Host*>(context)->realized = palette; }};
  Outputs out;
  ASSERT_EQ(dzBitmapsFromGif(&window, dir.write("8.gif", TransparentGif(8).data).c_str(), 2, &out.mask, &out.image,
                             &out.palette),
            1);
  EXPECT_EQ(host.realized, out.palette);
}

// A file with no image still returns 1 without error, damaged pixel data returns 1 with the image
// kept, and unreadable or missing files return 0.
TEST(Pixmo32Bitmaps, Failures) {
  TempDir dir;
  const std::vector<uint8_t> rgb(6, 0);
  const std::string noImage = dir.write("none.gif", GifBuilder(1, 1, 1, rgb).control(1, 0, 0).trailer().data);
  const std::string damaged = dir.write("bad.gif", GifBuilder(2, 1, 1, rgb).bytes({',', 0, 0, 0, 0, 2, 0, 1, 0, 0, 2, 1, 0x3C, 0}).data);
  struct Case {
    const char* name;
    std::string path;
    int result;
    bool image;
    int error;
    pixmo::Reason reason;
  };
  using pixmo::Reason;
  const Case cases[] = {
      {"no image", noImage, 1, false, 0, Reason::None},
      {"damaged image data", damaged, 1, true, 2, Reason::CodeBeyondTable},
      {"not a GIF", dir.write("x.gif", std::vector<uint8_t>(200, 'x')), 0, false, 2, Reason::NotGif},
      {"missing", dir.file("missing.gif"), 0, false, 1, Reason::CannotOpen},
      {"cut descriptor", dir.write("cut.gif", GifBuilder(1, 1, 1, rgb).bytes({',', 1}).data), 0, false, 3,
       Reason::ShortDescriptor},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Outputs out;
    auto* stale = reinterpret_cast<PixmoBitmap*>(&out);  // every output is reset first
    out.image = stale;
    EXPECT_EQ(dzBitmapsFromGif(nullptr, c.path.c_str(), 0, &out.mask, &out.image, &out.palette), c.result);
    // A surviving stale pointer is cleared so that ~Outputs never passes it to PixmoDeleteObject.
    if (out.image == stale) {
      ADD_FAILURE() << "image not reset";
      out.image = nullptr;
    }
    EXPECT_EQ(out.image != nullptr, c.image);
    EXPECT_FALSE(out.mask);
    EXPECT_EQ(GetError(nullptr), c.error);
    EXPECT_EQ(pixmo::lastReason(), c.reason);
  }
  PixmoBitmap* image = nullptr;
  PixmoPalette* palette = nullptr;
  // A null mask pointer makes the call return 0 even for a file it otherwise accepts.
  EXPECT_EQ(dzBitmapsFromGif(nullptr, noImage.c_str(), 0, nullptr, &image, &palette), 0);
}

}  // namespace
