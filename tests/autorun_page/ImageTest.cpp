// Image elements and image lists: sizes, formats, transparency, the push
// button that stands in for a missing picture, frames, animations, and files
// that are not what they claim.

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <filesystem>

#include "GifPlayer.h"
#include "ImageElement.h"
#include "ImageList.h"
#include "PageFixture.h"
#include "Variant.h"

using namespace autorun;

namespace {

// GetRect fills a CRect; converting it with toQRect lets tests compare it against QRect values.
QRect rectOf(const CElement& element) {
  CRect rect;
  element.GetRect(rect);
  return toQRect(rect);
}

// One image element section; keys are passed already separated by newlines.
std::string imageSection(const std::string& keys) { return "[Element_1]\ntype = Image\n" + keys + "\n"; }

TEST_F(PageTest, AnImageWithoutSizeShowsItsPictureAtNaturalSizeAndOneWithASizeIsStretched) {
  QImage picture = filled(20, 10, 0xFF0000);
  // With only its last column green, the picture shows on the page exactly where it ends.
  for (int y = 0; y < 10; ++y) picture.setPixel(19, y, 0x00FF00);  // a green right edge
  save("picture.bmp", picture);
  load("width = 200\nheight = 100\nnumElements = 2",
       "[Element_1]\ntype = Image\nsrc = picture.bmp\n"
       "[Element_2]\ntype = Image\nsrc = picture.bmp\nypos = 50\nwidth = 50\n");
  // Without a size the element takes the picture's own 20 x 10; with only width = 50, the width
  // changes and the height stays the picture's 10.
  EXPECT_EQ(rectOf(*element<CImageElement>(0)), QRect(0, 0, 20, 10));
  EXPECT_EQ(rectOf(*element<CImageElement>(1)), QRect(0, 50, 50, 10));
  const QImage page = paint();
  EXPECT_EQ(page.pixel(19, 5) & 0xFFFFFF, 0x00FF00u);
  // Column 20 is just past the picture and shows the white page.
  EXPECT_EQ(page.pixel(20, 5) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(page.pixel(40, 55) & 0xFFFFFF, 0xFF0000u);
  // Stretched from 20 to 50 columns, the green column lands on x 49, the element's last column.
  EXPECT_EQ(page.pixel(49, 55) & 0xFFFFFF, 0x00FF00u);  // the edge, stretched
}

TEST_F(PageTest, ThePixelAtTransXTransYMakesItsColourTransparent) {
  QImage picture = filled(10, 10, 0xFF00FF);
  // A blue 4 x 4 centre inside a magenta border; transX = 0 and transY = 0 pick a corner pixel, so
  // magenta becomes the transparent colour.
  for (int y = 3; y < 7; ++y)
    for (int x = 3; x < 7; ++x) picture.setPixel(x, y, 0x0000FF);
  save("masked.bmp", picture);
  save("ground.bmp", filled(4, 4, 0x00FF00));
  // The green watermark covers the page, so transparent pixels show green rather than white.
  load("width = 20\nheight = 20\nwatermark = ground.bmp\nnumElements = 1",
       imageSection("src = masked.bmp\ntransX = 0\ntransY = 0"));
  const QImage page = paint();
  EXPECT_EQ(page.pixel(1, 1) & 0xFFFFFF, 0x00FF00u);  // the page shows through
  EXPECT_EQ(page.pixel(5, 5) & 0xFFFFFF, 0x0000FFu);
}

TEST_F(PageTest, GifPicturesKeepTheirTransparencyAndAreFoundByNameInAnyCase) {
  // The file name is upper case, extension included, and the element must still load it as a GIF.
  std::filesystem::copy_file(demoPicture("star.gif"), folder.file("STAR.GIF"));
  save("ground.bmp", filled(4, 4, 0x00FF00));
  load("width = 200\nheight = 200\nwatermark = ground.bmp\nnumElements = 1", imageSection("src = STAR.GIF"));
  const CImageElement* star = element<CImageElement>(0);
  ASSERT_FALSE(star->Picture().IsNull());
  // The picture's mask is non-null, which is what carries the GIF's transparency into painting.
  EXPECT_FALSE(star->Picture().Mask().isNull());
  EXPECT_EQ(paint().pixel(0, 0) & 0xFFFFFF, 0x00FF00u);  // the star's transparent corner
}

TEST_F(PageTest, JpegPicturesDecode) {
  // JPEG is lossy, so the colour channels are compared within 4 of the fill, not exactly.
  save("photo.jpg", filled(30, 20, 0x2060C0), "JPEG");
  load("width = 100\nheight = 100\nnumElements = 1", imageSection("src = photo.jpg"));
  const CImageElement* photo = element<CImageElement>(0);
  ASSERT_FALSE(photo->Picture().IsNull());
  EXPECT_EQ(rectOf(*photo), QRect(0, 0, 30, 20));
  const QRgb pixel = paint().pixel(15, 10);
  EXPECT_NEAR(qRed(pixel), 0x20, 4);
  EXPECT_NEAR(qGreen(pixel), 0x60, 4);
  EXPECT_NEAR(qBlue(pixel), 0xC0, 4);
}

// A 24-bit BMP header that claims 65535 x 65535 pixels, and nothing after it.
std::string hugeBmp() {
  std::string bytes = "BM";
  // put appends value as size bytes, lowest byte first.
  const auto put = [&](uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes += static_cast<char>(value >> (8 * i));
  };
  put(54, 4), put(0, 4), put(54, 4);
  put(40, 4), put(65535, 4), put(65535, 4), put(1, 2), put(24, 2), put(0, 4), put(0, 4);
  put(0, 4), put(0, 4), put(0, 4), put(0, 4);
  return bytes;
}

// A GIF whose screen and image claim 65535 x 65535 pixels.
std::string hugeGif() {
  // The lengths are given explicitly because the bytes contain zeros, which would otherwise end
  // each string literal early.
  return std::string("GIF89a\xFF\xFF\xFF\xFF\x00\x00\x00", 13) + std::string(",\0\0\0\0\xFF\xFF\xFF\xFF\x00", 10) +
         std::string("\x08\x02\x00\x01\x00;", 6);
}

// A real JPEG whose frame header is changed to claim 65535 x 65535 pixels.
std::string hugeJpeg() {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  filled(8, 8, 0x808080).save(&buffer, "JPEG");
  // A JPEG frame header follows the FF C0 marker: two length bytes, one precision byte, then
  // height and width; offsets 5 to 8 are those two sizes, set here to 0xFF each.
  const qsizetype frame = bytes.indexOf(QByteArray("\xFF\xC0", 2));
  for (int i = 5; i < 9; ++i) bytes[frame + i] = '\xFF';
  return bytes.toStdString();
}

struct BadPicture {
  const char* name;
  std::string bytes;
  // Lets gtest print a case as its file name rather than its raw bytes.
  friend void PrintTo(const BadPicture& c, std::ostream* os) { *os << c.name; }
};

class BadPictures : public PageTest, public ::testing::WithParamInterface<BadPicture> {};

TEST_P(BadPictures, BecomePushButtonsWithTheirText) {
  // write stores the bytes unchanged, whereas save encodes an image in a format.
  write(GetParam().name, GetParam().bytes);
  load("width = 100\nheight = 100\nnumElements = 1",
       imageSection(std::string("src = ") + GetParam().name + "\ntext = Go\nxpos = 10\nypos = 10\nwidth = 60\nheight = 30"));
  const CImageElement* image = element<CImageElement>(0);
  EXPECT_TRUE(image->Picture().IsNull());
  const QImage page = paint();
  // The 60 x 30 button at (10, 10): a white top-left edge, a dark shadow at its bottom-right pixel
  // (69, 39) and a light grey face inside.
  EXPECT_EQ(page.pixel(10, 10) & 0xFFFFFF, 0xFFFFFFu);    // the light edge
  EXPECT_EQ(page.pixel(69, 39) & 0xFFFFFF, 0x696969u);    // the shadow
  EXPECT_EQ(page.pixel(14, 14) & 0xFFFFFF, 0xF0F0F0u);    // the face
  bool text = false;
  // Row 25 lies near the button's vertical middle; any pixel there darker than mid grey counts as
  // text.
  for (int x = 20; x < 60; ++x) text |= qGray(page.pixel(x, 25)) < 0x80;
  EXPECT_TRUE(text) << "the button text is drawn";
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadPictures,
    ::testing::Values(BadPicture{"text.bmp", "this is no picture"}, BadPicture{"text.gif", "GIF89a but no more"},
                      BadPicture{"text.jpg", std::string("\xFF\xD8\xFF\xE0 not really", 15)},
                      BadPicture{"huge.bmp", hugeBmp()}, BadPicture{"huge.gif", hugeGif()},
                      BadPicture{"huge.jpg", hugeJpeg()}, BadPicture{"empty.bmp", ""}),
    [](const auto& info) {
      // Test names may not contain dots, so "huge.bmp", for example, becomes "huge_bmp".
      std::string name = info.param.name;
      for (char& c : name) if (c == '.') c = '_';
      return name;
    });

// ".gif" anywhere in the name means GIF, whatever the file holds.
TEST_F(PageTest, AnImageNamedGifThatIsABitmapIsNoPicture) {
  // The file is a valid bitmap, but ".gif" in its name sends it to the GIF loader, which cannot
  // read it.
  save("picture.gif.bmp", filled(8, 8, 0xFF0000));
  load("numElements = 1", imageSection("src = picture.gif.bmp"));
  EXPECT_TRUE(element<CImageElement>(0)->Picture().IsNull());
}

TEST_F(PageTest, APropertyPutLoadsThePictureAgainAndRepaintsBothPlaces) {
  save("a.bmp", filled(10, 10, 0xFF0000));
  save("b.bmp", filled(30, 20, 0x0000FF));
  load("width = 100\nheight = 100\nnumElements = 1", imageSection("id = pic\nsrc = a.bmp"));
  CImageElement* image = element<CImageElement>(0);
  CVariant value = CVariant::string("b.bmp");
  // The property name "SRC" still matches "src", and 0 is the success result.
  EXPECT_EQ(image->AccessProperty("SRC", value, true), 0);
  // The size was taken from the first picture and stays.
  EXPECT_EQ(rectOf(*image), QRect(0, 0, 10, 10));
  value = CVariant::i4(0);
  // A width of 0 takes the new picture's width, 30, while the height stays 10.
  image->AccessProperty("width", value, true);
  EXPECT_EQ(rectOf(*image), QRect(0, 0, 30, 10));
  // Both the old and the new area are repainted; the last repaint covers the new 30 x 10.
  ASSERT_GE(window.invalidated.size(), 2u);
  EXPECT_EQ(window.invalidated.back(), QRect(0, 0, 30, 10));
}

std::string listSection(const std::string& keys, const std::vector<QRect>& frames) {
  // Frame sections give right and bottom one past the last pixel, while QRect's right() and
  // bottom() are inclusive, hence the + 1 below.
  std::string text = "[Element_1]\ntype = ImageList\nid = list\nsrc = strip.bmp\n" + keys + "\n";
  for (size_t i = 0; i < frames.size(); ++i) {
    const QRect& f = frames[i];
    text += "[Element_1_Frame_" + std::to_string(i) + "]\nleft = " + std::to_string(f.left()) +
            "\ntop = " + std::to_string(f.top()) + "\nright = " + std::to_string(f.right() + 1) +
            "\nbottom = " + std::to_string(f.bottom() + 1) + "\n";
  }
  return text;
}

class ImageListTest : public PageTest {
 protected:
  ImageListTest() {
    // The left half of the strip is red and the right half blue; halves names those two 10 x 10
    // frames.
    QImage strip = filled(20, 10, 0xFF0000);
    for (int y = 0; y < 10; ++y)
      for (int x = 10; x < 20; ++x) strip.setPixel(x, y, 0x0000FF);
    save("strip.bmp", strip);
  }
  const std::vector<QRect> halves{QRect(0, 0, 10, 10), QRect(10, 0, 10, 10)};
};

TEST_F(ImageListTest, ShowsItsCurrentFrameUnscaledAtItsPosition) {
  // frame = 1 shows the blue half from (5, 5) to (14, 14); x 15 is past the 10-pixel frame and
  // stays white.
  load("width = 50\nheight = 50\nnumElements = 1", listSection("frame = 1\nxpos = 5\nypos = 5", halves));
  const CImageList* list = element<CImageList>(0);
  EXPECT_EQ(rectOf(*list), QRect(5, 5, 10, 10));
  const QImage page = paint();
  EXPECT_EQ(page.pixel(5, 5) & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(page.pixel(14, 14) & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(page.pixel(15, 5) & 0xFFFFFF, 0xFFFFFFu);
}

struct FrameCase {
  const char* keys;
  std::vector<QRect> frames;
  bool loads;
  size_t frameCount;
};

class ImageListFrames : public ImageListTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(ImageListFrames, LoadOnlyWhenTheCurrentFrameExists) {
  const FrameCase& c = GetParam();
  load("numElements = 1", listSection(c.keys, c.frames));
  // A list whose current frame does not exist is not registered under its id, but its frames are
  // still read; frame 2 of two, a negative frame, a huge frame and no frames all fail.
  EXPECT_EQ(document.Context().Ids().Find("list") != nullptr, c.loads);
  EXPECT_EQ(element<CImageList>(0)->Frames().size(), c.frameCount);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ImageListFrames,
    ::testing::Values(FrameCase{"frame = 0", {QRect(0, 0, 10, 10), QRect(10, 0, 10, 10)}, true, 2},
                      FrameCase{"frame = 1", {QRect(0, 0, 10, 10), QRect(10, 0, 10, 10)}, true, 2},
                      FrameCase{"frame = 2", {QRect(0, 0, 10, 10), QRect(10, 0, 10, 10)}, false, 2},
                      FrameCase{"frame = -1", {QRect(0, 0, 10, 10)}, false, 1},
                      FrameCase{"frame = 2000000000", {QRect(0, 0, 10, 10)}, false, 1},
                      FrameCase{"frame = 0", {}, false, 0}));

TEST_F(ImageListTest, FramesEndAtTheFirstSectionThatLacksAKey) {
  // Frame 1 lacks bottom, so reading stops there and the complete frame 2 is never reached.
  load("numElements = 1",
       listSection("frame = 0", {QRect(0, 0, 10, 10)}) +
           "[Element_1_Frame_1]\nleft = 10\ntop = 0\nright = 20\n"
           "[Element_1_Frame_2]\nleft = 10\ntop = 0\nright = 20\nbottom = 10\n");
  EXPECT_EQ(element<CImageList>(0)->Frames().size(), 1u);
}

TEST_F(ImageListTest, AFramePutBeyondTheListFallsBackToTheFirstWithoutRepainting) {
  load("width = 50\nheight = 50\nnumElements = 1", listSection("frame = 0", halves));
  CImageList* list = element<CImageList>(0);
  CVariant frame = CVariant::i4(1);
  // Frame 1 exists, so it becomes current and its rect is repainted once.
  list->AccessProperty("frame", frame, true);
  EXPECT_EQ(list->CurrentFrame(), 1);
  ASSERT_EQ(window.invalidated.size(), 1u);
  EXPECT_EQ(window.invalidated[0], QRect(0, 0, 10, 10));
  frame = CVariant::i4(5);
  // Frame 5 does not exist, so the current frame becomes 0 and nothing more is invalidated.
  list->AccessProperty("frame", frame, true);
  EXPECT_EQ(list->CurrentFrame(), 0);
  EXPECT_EQ(window.invalidated.size(), 1u);
}

TEST_F(ImageListTest, AFrameReachingBeyondThePictureDrawsThePartOnIt) {
  load("width = 100\nheight = 100\nnumElements = 1",
       listSection("frame = 0\nxpos = 10\nypos = 10", {QRect(15, -5, 40, 40)}));
  const QImage page = paint();
  EXPECT_EQ(page.pixel(10, 10) & 0xFFFFFF, 0xFFFFFFu);  // above the picture: nothing
  EXPECT_EQ(page.pixel(10, 15) & 0xFFFFFF, 0x0000FFu);  // the picture's column 15, row 0
  EXPECT_EQ(page.pixel(14, 24) & 0xFFFFFF, 0x0000FFu);  // its last column and row
  EXPECT_EQ(page.pixel(15, 15) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(page.pixel(10, 25) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(ImageListTest, WithoutAPictureItIsAnEmptyPushButton) {
  load("width = 50\nheight = 50\nnumElements = 1",
       "[Element_1]\ntype = ImageList\nsrc = missing.bmp\n"
       "[Element_1_Frame_0]\nleft = 0\ntop = 0\nright = 20\nbottom = 20\n");
  const QImage page = paint();
  // Face and shadow colours as for the bad pictures, over the frame's 20 x 20.
  EXPECT_EQ(page.pixel(10, 10) & 0xFFFFFF, 0xF0F0F0u);
  EXPECT_EQ(page.pixel(19, 19) & 0xFFFFFF, 0x696969u);
}

TEST_F(PageTest, PicturesLargerThanAllowedAreRefusedBeforeTheyAreRead) {
  save("photo.jpg", filled(30, 20, 0x2060C0), "JPEG");
  save("picture.bmp", filled(30, 20, 0x2060C0));
  std::filesystem::copy_file(demoPicture("star.gif"), folder.file("star.gif"));  // 110 x 110
  CPicture picture;
  // Limits are in pixels: 30 x 20 is 600, so 599 refuses and 600 accepts; for the GIF the limit is
  // checked against the star's 110 x 110.
  EXPECT_FALSE(picture.LoadJpeg(folder.file("photo.jpg"), 599));
  EXPECT_TRUE(picture.LoadJpeg(folder.file("photo.jpg"), 600));
  EXPECT_FALSE(picture.LoadBmp(folder.file("picture.bmp"), 599));
  EXPECT_TRUE(picture.LoadBmp(folder.file("picture.bmp"), 600));
  EXPECT_FALSE(picture.LoadGif(folder.file("star.gif"), 0, 110 * 110 - 1));
  EXPECT_TRUE(picture.LoadGif(folder.file("star.gif"), 0, 110 * 110));
}

TEST_F(PageTest, ThePicturesOfAPageShareOneBudget) {
  save("picture.bmp", filled(30, 20, 0x2060C0));
  load("numElements = 2", imageSection("src = picture.bmp") + "[Element_2]\ntype = Image\nsrc = picture.bmp\n");
  CPictureBudget* budget = CBrowser::PicturesOf(element<CImageElement>(0));
  ASSERT_NE(budget, nullptr);
  // Each 30 x 20 picture takes 600 pixels from the page's budget; pointing one element at a
  // missing file gives its 600 back.
  EXPECT_EQ(budget->Left(), CPictureBudget::kPagePixels - 2 * 600);
  CVariant source = CVariant::string("missing.bmp");
  element<CImageElement>(0)->AccessProperty("src", source, true);
  EXPECT_EQ(budget->Left(), CPictureBudget::kPagePixels - 600);
}

// A GIF of a logical screen and images (width, height), without pixel data
// beyond one empty sub-block each.
std::string gif(int width, int height, const std::vector<std::pair<int, int>>& images, bool globalTable = true) {
  // word writes a 16-bit value lowest byte first, the order in which GIF stores sizes.
  const auto word = [](int v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; };
  std::string bytes = "GIF89a" + word(width) + word(height) + std::string(1, globalTable ? '\x81' : '\0') + std::string(2, '\0');
  if (globalTable) bytes += std::string(12, '\x40');
  for (const auto& [w, h] : images) {
    bytes += std::string("!\xF9\x04\x01\x0A\x00\x00\x00", 8);
    bytes += "," + word(0) + word(0) + word(w) + word(h) + std::string(1, '\0') + std::string("\x02\x01\x00\x00", 4);
  }
  return bytes + ";";
}

TEST(GifClaimedPixels, AddsUpEveryFrameWithItsMaskAndTheAnimationsArea) {
  // Input without a GIF header, or a header without a screen descriptor, gives -1.
  EXPECT_EQ(GifClaimedPixels("not a gif at all"), -1);
  EXPECT_EQ(GifClaimedPixels("GIF89a"), -1);
  // With no images, only the animation's area counts: twice the 10 x 10 screen.
  EXPECT_EQ(GifClaimedPixels(gif(10, 10, {})), 2 * 100);
  // The animation's area is the 20 x 10 that covers the 10 x 10 screen and the 20 x 5 image; twice
  // that, plus twice each image, gives 400 + 200 + 200 = 800.
  EXPECT_EQ(GifClaimedPixels(gif(10, 10, {{10, 10}, {20, 5}})), 2 * (100 + 100) + 2 * (20 * 10));
  EXPECT_EQ(GifClaimedPixels(gif(10, 10, {{10, 10}}, false)), 2 * 100 + 2 * 100);
  // 128 zero bytes before the header do not stop the count.
  EXPECT_EQ(GifClaimedPixels(std::string(128, '\0') + gif(4, 4, {{4, 4}})), 2 * 16 + 2 * 16);
  // Images after the trailer are read as well.
  EXPECT_EQ(GifClaimedPixels(gif(1, 1, {{1, 1}}) + gif(1, 1, {{65535, 65535}}).substr(13)),
            2 * (1 + 65535LL * 65535) + 2 * 65535LL * 65535);
  // A descriptor cut short claims nothing.
  EXPECT_EQ(GifClaimedPixels(gif(2, 2, {}).substr(0, 13) + ",\x00\x00"), 2 * 4);
}

TEST_F(PageTest, AnAnimationWhoseFramesClaimTooMuchDoesNotStart) {
  // Two 8000 x 8000 frames push the claimed pixels far beyond what the page allows.
  write("huge.gif", gif(16, 16, {{16, 16}, {8000, 8000}, {8000, 8000}}));
  load("numElements = 1", imageSection("src = huge.gif\nanimated = 1\nwidth = 16\nheight = 16"));
  EXPECT_FALSE(element<CImageElement>(0)->IsAnimating());
}

// Processes events until the condition holds; false after a generous while.
template <class Condition>
bool waitFor(Condition condition) {
  // Each round processes events for up to 20 ms; after 10 s without the condition it returns false
  // instead of hanging the test.
  QElapsedTimer timer;
  timer.start();
  while (!condition()) {
    if (timer.elapsed() > 10000) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

TEST_F(PageTest, AnAnimatedGifPlaysOverWhatThePageShowsBelowIt) {
  save("ground.bmp", filled(4, 4, 0x00FF00));
  load("width = 100\nheight = 100\nwatermark = ground.bmp\nnumElements = 1",
       imageSection("src = " + demoPicture("spinner.gif") + "\nanimated = 1\nxpos = 10\nypos = 10"));
  CImageElement* spinner = element<CImageElement>(0);
  ASSERT_TRUE(spinner->IsAnimating());
  // The first paint gives the animation the page below it; frames follow.
  ASSERT_TRUE(waitFor([&] {
    paint();
    return spinner->AnimationShown();
  }));
  const QImage page = paint();
  // (12, 12) is inside the spinner, which is drawn from (10, 10), yet shows the green page.
  EXPECT_EQ(page.pixel(12, 12) & 0xFFFFFF, 0x00FF00u);  // the spinner's transparent corner
  bool dots = false;
  // Row 42 crosses the spinner; any pixel there that is not green belongs to a drawn frame.
  for (int x = 10; x < 74; ++x) dots |= (page.pixel(x, 42) & 0xFFFFFF) != 0x00FF00u;
  EXPECT_TRUE(dots);
  // Stopping the page's animations leaves the spinner no longer animating.
  document.Page()->StopAnimations();
  EXPECT_FALSE(spinner->IsAnimating());
}

TEST_F(PageTest, AnAnimationThatDoesNotPlayIsNotRetriedInALoop) {
  save("still.bmp", filled(10, 10, 0xFF0000));
  // A bitmap does not animate; that the paint below invalidates nothing shows no further attempt
  // is scheduled.
  load("width = 100\nheight = 100\nnumElements = 1", imageSection("src = still.bmp\nanimated = 1\nwidth = 10\nheight = 10"));
  EXPECT_FALSE(element<CImageElement>(0)->IsAnimating());
  paint();
  EXPECT_TRUE(window.invalidated.empty());
}

TEST_F(PageTest, AnAnimationOfAFolderOrOfNothingDoesNotPlay) {
  std::filesystem::create_directories(folder.file("pictures"));
  // A folder as src and an element without src both leave the animation off, and the paint
  // afterwards must still complete.
  load("width = 100\nheight = 100\nnumElements = 2",
       imageSection("src = pictures\nanimated = 1") + "[Element_2]\ntype = Image\nanimated = 1\n");
  EXPECT_FALSE(element<CImageElement>(0)->IsAnimating());
  EXPECT_FALSE(element<CImageElement>(1)->IsAnimating());
  paint();
}

}  // namespace
