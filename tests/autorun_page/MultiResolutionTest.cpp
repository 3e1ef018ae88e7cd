// Rescaling a data file made for one screen size to another.

#include <gtest/gtest.h>

#include "DataFile.h"
#include "MultiResolution.h"

using namespace autorun;

namespace {

// value is scaled under mode, choosing between factor and mean as the mode asks; scaled is the
// expected result.
struct ScaleCase {
  int value;
  int mode;
  double factor;
  double mean;
  int scaled;
};

class Scaling : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(Scaling, FollowsTheModeAndRoundsUpFromFourTenths) {
  const ScaleCase& c = GetParam();
  EXPECT_EQ(CMultiResolution::Scale(c.value, c.mode, c.factor, c.mean), c.scaled);
}

// Traced from the rows: modes 0 and 7 leave 100 alone; mode 1 multiplies by mean (100 × 1.5 =
// 150); mode 2 by factor, so 12.5 becomes 13, 10.25 stays 10 and 10.5 becomes 11; mode 3 shrinks
// but never grows; mode 4 shrinks by factor only when mean is below 1; mode 5 grows by mean only
// when mean is above 1; mode 6 uses factor when mean is above 1; 2000000000 × 4 is capped at
// 2147483647.
INSTANTIATE_TEST_SUITE_P(Table, Scaling,
                         ::testing::Values(ScaleCase{100, 0, 2, 2, 100}, ScaleCase{100, 1, 3, 1.5, 150},
                                           ScaleCase{100, 2, 1.25, 9, 125}, ScaleCase{10, 2, 1.25, 1, 13},
                                           ScaleCase{41, 2, 0.25, 1, 10},   // 10.25
                                           ScaleCase{42, 2, 0.25, 1, 11},   // 10.5
                                           ScaleCase{100, 3, 2, 2, 100}, ScaleCase{100, 3, 0.5, 0.5, 50},
                                           ScaleCase{100, 4, 0.8, 0.5, 80}, ScaleCase{100, 4, 0.8, 1.5, 100},
                                           ScaleCase{100, 5, 2, 1.5, 150}, ScaleCase{100, 5, 2, 0.5, 100},
                                           ScaleCase{100, 6, 2, 1.5, 200}, ScaleCase{100, 6, 2, 1, 100},
                                           ScaleCase{100, 7, 2, 2, 100},
                                           ScaleCase{2000000000, 2, 4, 4, 2147483647}));

// From 640 × 480 to 800 × 600 both ratios are 1.25, so each scaled number here grows by a quarter:
// 100 to 125, 40 to 50, 10 to 12.5.
TEST(MultiResolution, ScalesSectionsThatAskForItByTheScreenToDesignRatio) {
  CDataFile data = CDataFile::FromText(
      "[Main]\nxres = 640\nyres = 480\nwidth = 640\n"
      "[Element_1]\nresize = 2\nwidth = 100\nheight = 40\nreposition = 2\nxpos = 10\nypos = 0x10\n"
      "[Element_2]\nresize = 3\nwidth = 100\nfontSize = 10\n"
      "[Element_3]\nresize = 1\nwidth = 100\n");
  CMultiResolution resolution;
  // Apply returns true only when Main gives a design size it can use.
  ASSERT_TRUE(resolution.Apply(data, 800, 600));
  EXPECT_DOUBLE_EQ(resolution.XFactor(), 1.25);
  const auto value = [&](const char* section, const char* key) {
    std::string text = "<missing>";
    data.GetString(section, key, text);
    return text;
  };
  EXPECT_EQ(value("Main", "width"), "640");  // no "resize": left alone
  EXPECT_EQ(value("Element_1", "width"), "125");
  EXPECT_EQ(value("Element_1", "height"), "50");
  EXPECT_EQ(value("Element_1", "xpos"), "13");  // 12.5 rounds up
  EXPECT_EQ(value("Element_1", "ypos"), "0");   // read as a decimal number
  // Mode 3 on a larger screen leaves the width as it was, matching the table's mode 3 rows.
  EXPECT_EQ(value("Element_2", "width"), "100");  // shrinks only on smaller screens
  EXPECT_EQ(value("Element_2", "fontSize"), "10");
  EXPECT_EQ(value("Element_3", "width"), "125");
  // Rescaling changes only keys the section has and adds none.
  EXPECT_EQ(value("Element_3", "fontSize"), "<missing>");
}

// One case has no yres and the other a zero xres; either way Apply returns false and every line
// stays as it was.
TEST(MultiResolution, LeavesTheDataFileAloneWithoutADesignSize) {
  for (const char* main : {"[Main]\nxres = 640\n", "[Main]\nxres = 0\nyres = 480\n"}) {
    CDataFile data = CDataFile::FromText(std::string(main) + "[Element_1]\nresize = 2\nwidth = 100\n");
    const std::vector<std::string> before = data.Lines();
    CMultiResolution resolution;
    EXPECT_FALSE(resolution.Apply(data, 800, 600)) << main;
    EXPECT_EQ(data.Lines(), before);
  }
}

}  // namespace
