// The outline of shaped windows: the prepared transparent colour, which
// pixels are cut away, and the region a shaped page gives its window.

#include "PageFixture.h"
#include "ShapedRegion.h"

using namespace autorun;

namespace {

struct RegionCase {
  const char* name;
  std::uint32_t transColor;  // 0x00BBGGRR as projects write it
  std::int32_t tolerance;
  std::uint32_t prepared;     // 0x00RRGGBB, the low edge of the window
  std::vector<std::pair<QRgb, bool>> pixels;  // pixel colour, cut away
};

class TransparentColours : public ::testing::TestWithParam<RegionCase> {};

TEST_P(TransparentColours, CutAwayThePixelsInsideTheToleranceWindow) {
  const RegionCase& c = GetParam();
  std::int32_t tolerance = c.tolerance;
  const std::uint32_t prepared = PrepareTransparentColour(c.transColor, tolerance);
  EXPECT_EQ(prepared, c.prepared);
  QImage row(static_cast<int>(c.pixels.size()), 1, QImage::Format_RGB32);
  for (size_t i = 0; i < c.pixels.size(); ++i) row.setPixel(static_cast<int>(i), 0, c.pixels[i].first);
  const QRegion region = RegionFromPicture(row, prepared, static_cast<std::uint32_t>(tolerance));
  for (size_t i = 0; i < c.pixels.size(); ++i)
    EXPECT_EQ(region.contains(QPoint(static_cast<int>(i), 0)), !c.pixels[i].second)
        << std::hex << "pixel 0x" << c.pixels[i].first;
}

INSTANTIATE_TEST_SUITE_P(
    Table, TransparentColours,
    ::testing::Values(
        RegionCase{"magenta", 0xFF00FF, 0, 0xFF00FF,
                   {{0xFF00FF, true}, {0xFE00FF, false}, {0xFF01FF, false}, {0xFF00FE, false}, {0x000000, false}}},
        // 0x808080 with 0x101010: each channel from 0x78 to 0x88.
        RegionCase{"grey", 0x808080, 0x101010, 0x787878,
                   {{0x808080, true}, {0x787878, true}, {0x888888, true}, {0x778080, false}, {0x808089, false},
                    {0x887878, true}}},
        // 20: every channel lowered by 10, but only blue gets a window 20 wide.
        RegionCase{"small number", 0x808080, 20, 0x767676,
                   {{0x767676, true}, {0x76768A, true}, {0x76768B, false}, {0x777676, false}, {0x767776, false},
                    {0x808080, false}}},
        // Near 255 the window is moved down so that it fits.
        RegionCase{"white", 0xFFFFFF, 0x202020, 0xDFDFDF, {{0xFFFFFF, true}, {0xDFDFDF, true}, {0xDEDFDF, false}}},
        // The tolerance is capped at 0xD0D0D0.
        RegionCase{"cap", 0x000000, 0x7FFFFFFF, 0x000000, {{0xD0D0D0, true}, {0xD1D0D0, false}}}),
    [](const auto& info) {
      std::string name = info.param.name;
      for (char& ch : name) if (ch == ' ') ch = '_';
      return name;
    });

TEST(ShapedRegion, IsBuiltFromRunsOfOpaquePixels) {
  // Magenta ground; an opaque block with a hole, and a row of single pixels.
  QImage picture = filled(12, 8, 0xFF00FF);
  for (int y = 1; y < 5; ++y)
    for (int x = 1; x < 9; ++x) picture.setPixel(x, y, 0x000000);
  picture.setPixel(4, 2, 0xFF00FF);
  for (int x = 0; x < 12; x += 2) picture.setPixel(x, 7, 0x00FF00);
  const QRegion region = RegionFromPicture(picture, 0xFF00FF, 0);
  QRegion expected = QRegion(1, 1, 8, 4) - QRegion(4, 2, 1, 1);
  for (int x = 0; x < 12; x += 2) expected += QRegion(x, 7, 1, 1);
  EXPECT_EQ(region, expected);
  EXPECT_TRUE(RegionFromPicture(filled(5, 5, 0xFF00FF), 0xFF00FF, 0).isEmpty());
}

TEST_F(PageTest, AShapedPageCutsItsWindowOnceFromTheStretchedBackground) {
  QImage picture = filled(10, 10, 0xFF00FF);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) picture.setPixel(x, y, 0x123456);
  save("shape.bmp", picture);
  load("width = 20\nheight = 20\nwindowType = 3\nwatermark = shape.bmp");
  EXPECT_TRUE(document.Page()->IsShaped());
  paint();
  paint();
  ASSERT_EQ(window.regions.size(), 1u);
  EXPECT_EQ(window.regions[0], QRegion(0, 0, 10, 10));
}

TEST_F(PageTest, ATiledOrPicturelessShapedPageKeepsItsRectangle) {
  save("shape.bmp", filled(10, 10, 0xFF00FF));
  load("width = 20\nheight = 20\nwindowType = 3\nwatermark = shape.bmp\ntiled = true");
  paint();
  document.Clear();
  load("width = 20\nheight = 20\nwindowType = 3\nwatermark = missing.bmp");
  paint();
  EXPECT_TRUE(window.regions.empty());
}

TEST_F(PageTest, AShapedPageReadsItsGifBackgroundWithoutTransparency) {
  // The star's ground is its transparent colour, black: read as black, it is
  // cut away with transColor 0.
  load("width = 110\nheight = 110\nwindowType = 3\ntransColor = 0\nwatermark = " + demoPicture("star.gif"));
  paint();
  ASSERT_EQ(window.regions.size(), 1u);
  EXPECT_FALSE(window.regions[0].contains(QPoint(0, 0)));
  EXPECT_TRUE(window.regions[0].contains(QPoint(55, 55)));
}

}  // namespace
