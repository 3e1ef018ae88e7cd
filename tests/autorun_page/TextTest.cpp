// Text elements: draw flags, line breaks, fonts, the blended background and
// the box that grows with the text but stays on the page.

#include <QFontMetrics>
#include <QGuiApplication>

#include "PageFixture.h"
#include "TextElement.h"

using namespace autorun;

namespace {

// Builds the one section that every test here loads; the keys are appended as given, so a string
// with "\n" in it sets several keys.
std::string textSection(const std::string& keys) { return "[Element_1]\ntype = Text\n" + keys + "\n"; }

// One row of the draw-flag table: the keys written into the element and the exact Qt flag set
// DrawFlags must return for them.
struct FlagCase {
  const char* keys;
  int flags;
};

class TextFlags : public PageTest, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(TextFlags, FollowTheJustificationWordsExactly) {
  load("numElements = 1", textSection(GetParam().keys));
  EXPECT_EQ(element<CTextElement>(0)->DrawFlags(), GetParam().flags);
}

// The flags shared by every multi-line row: word wrap with the text held at the top, whatever
// vertical alignment the keys ask for.
constexpr int kWrapped = Qt::TextWordWrap | Qt::AlignTop;

// The values match only in lower case: "Center" falls back to left, and "Top" falls back to the
// vertical centre, while a single line with no vjustification key stays at the top.
INSTANTIATE_TEST_SUITE_P(
    Table, TextFlags,
    ::testing::Values(FlagCase{"", Qt::AlignLeft | kWrapped},
                      FlagCase{"justification = center", Qt::AlignHCenter | kWrapped},
                      FlagCase{"justification = Center", Qt::AlignLeft | kWrapped},
                      FlagCase{"justification = right", Qt::AlignRight | kWrapped},
                      // Wrapped text ignores the vertical alignment.
                      FlagCase{"vjustification = bottom", Qt::AlignLeft | kWrapped},
                      FlagCase{"singleline = 1", Qt::AlignLeft | Qt::TextSingleLine | Qt::AlignTop},
                      FlagCase{"singleline = 1\nvjustification = top", Qt::AlignLeft | Qt::TextSingleLine | Qt::AlignTop},
                      FlagCase{"singleline = 1\nvjustification = bottom", Qt::AlignLeft | Qt::TextSingleLine | Qt::AlignBottom},
                      FlagCase{"singleline = 1\nvjustification = middle", Qt::AlignLeft | Qt::TextSingleLine | Qt::AlignVCenter},
                      FlagCase{"singleline = 1\nvjustification = Top", Qt::AlignLeft | Qt::TextSingleLine | Qt::AlignVCenter}));

// The rows of the page in which any pixel is darker than mid grey.
int inkedRows(const QImage& page) {
  // Counts rows, not pixels: a row adds one however many pixels in it have a grey value below
  // 0x80, and its scan stops at the first of them.
  int rows = 0;
  for (int y = 0; y < page.height(); ++y) {
    bool ink = false;
    for (int x = 0; x < page.width() && !ink; ++x) ink = qGray(page.pixel(x, y)) < 0x80;
    rows += ink;
  }
  return rows;
}

TEST_F(PageTest, ABarInTheTextBreaksTheLine) {
  load("width = 300\nheight = 100\nnumElements = 1", textSection("text = one|two\nwidth = 200\nheight = 80"));
  const int twoLines = inkedRows(paint());
  // Clear empties the document so the second load does not add to the elements of the first.
  document.Clear();
  load("width = 300\nheight = 100\nnumElements = 1", textSection("text = one two\nwidth = 200\nheight = 80"));
  const int oneLine = inkedRows(paint());
  // Two lines must ink more than one and a half times the rows of one: with a 12-row line, more
  // than 18 rows.
  EXPECT_GT(twoLines, oneLine + oneLine / 2);
}

TEST_F(PageTest, TheFontSizeIsInPointsOfTheDevice) {
  load("numElements = 1", textSection("fontSize = 12\nfontWeight = 700\nfontItalic = 1\nfontName = Courier New"));
  // Font takes the device resolution: 12 points at 96 dpi are 12 x 96 / 72 = 16 pixels, and at 120
  // dpi 20 pixels.
  const QFont font = element<CTextElement>(0)->Font(96);
  EXPECT_EQ(font.pixelSize(), 16);
  EXPECT_EQ(font.weight(), QFont::Bold);
  EXPECT_TRUE(font.italic());
  EXPECT_EQ(font.family(), QStringLiteral("Courier New"));
  EXPECT_EQ(element<CTextElement>(0)->Font(120).pixelSize(), 20);
}

TEST_F(PageTest, HugeFontSizesAreDrawnAtTheLimit) {
  load("width = 50\nheight = 50\nnumElements = 1", textSection("text = W\nfontSize = 2000000000"));
  // A size far past any page comes back as kMaxFontPixels instead of being scaled; the paint that
  // follows only has to finish.
  EXPECT_EQ(element<CTextElement>(0)->Font(96).pixelSize(), CTextElement::kMaxFontPixels);
  paint();
}

TEST_F(PageTest, TheBackgroundColourIsBlendedIntoThePage) {
  // Half opacity of red (0x0000FF as 0x00BBGGRR) over white: red stays 255,
  // green and blue become (127 x (0 - 255) + 255 x 256) >> 8 = 128.
  load("width = 100\nheight = 100\nnumElements = 1",
       textSection("xpos = 10\nypos = 10\nwidth = 50\nheight = 30\nbgColor = 0x0000FF\nbgTransparency = 0.5"));
  const QImage page = paint();
  // (55, 35) lies inside the box from (10, 10) of size 50 x 30; (5, 5) lies outside it and stays
  // white.
  EXPECT_EQ(page.pixel(55, 35) & 0xFFFFFF, 0xFF8080u);
  EXPECT_EQ(page.pixel(5, 5) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(PageTest, OpacityBeyondOneWrapsLikeBytes) {
  QImage image = filled(1, 1, 0x000000);
  BlendColour(image, image.rect(), 0xFFFFFF, 2.0);  // a = 510: (510 x 255) >> 8 = 508, as a byte 252
  EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFF, 0xFCFCFCu);
}

TEST_F(PageTest, TheBoxGrowsWithTheTextButNotBeyondThePage) {
  // The first element's 5 x 5 box must grow to fit "abc"; the second starts at (150, 90) on a 200
  // x 100 page, so its long line is cut at the page's right and bottom edges, and the boxes are
  // only read after paint.
  load("width = 200\nheight = 100\nnumElements = 2",
       textSection("text = abc\nsingleline = 1\nxpos = 10\nwidth = 5\nheight = 5") +
           "[Element_2]\ntype = Text\ntext = a line of text much wider than the rest of the page\n"
           "singleline = 1\nxpos = 150\nypos = 90\nwidth = 20\n");
  paint();
  CRect grown, limited;
  element<CTextElement>(0)->GetRect(grown);
  element<CTextElement>(1)->GetRect(limited);
  // Measured in the device's font, not the element's.
  const QFontMetrics metrics(QGuiApplication::font());
  // The width may differ from the measured advance by 2 pixels; the height must equal the line
  // height exactly.
  EXPECT_NEAR(grown.right - grown.left, metrics.horizontalAdvance(QStringLiteral("abc")), 2);
  EXPECT_EQ(grown.bottom - grown.top, metrics.height());
  EXPECT_EQ(limited.right, 200);
  EXPECT_EQ(limited.bottom, 100);
}

TEST_F(PageTest, APropertyPutRepaintsWhereTheTextWasAndNowIs) {
  load("width = 200\nheight = 100\nnumElements = 1", textSection("id = t\nxpos = 10\nypos = 10\nwidth = 30\nheight = 20"));
  CTextElement* text = element<CTextElement>(0);
  CVariant value = CVariant::string("now a much longer text");
  // With true as the last argument AccessProperty sets the property; 0 means it succeeded.
  EXPECT_EQ(text->AccessProperty("text", value, true), 0);
  QRegion repainted;
  // The rectangles are merged into one region, so the checks do not depend on how the repaint was
  // split; the old 30 x 20 box must be in it.
  for (const QRect& rect : window.invalidated) repainted += rect;
  EXPECT_TRUE(repainted.contains(QRect(10, 10, 30, 20)));
  // The longer text wraps into lines below the old box.
  CRect box;
  text->GetRect(box);
  // Measures where the new text is drawn, in the element's font at 96 dpi; TextDontClip lets the
  // measured height pass the box.
  const QRect inked = QFontMetrics(text->Font(96)).boundingRect(toQRect(box), text->DrawFlags() | Qt::TextDontClip,
                                                                QStringLiteral("now a much longer text"));
  // More than the old 20 pixels, so the region must also cover area below the old box.
  EXPECT_GT(inked.height(), 20);
  EXPECT_TRUE(repainted.contains(inked));
  EXPECT_EQ(text->Text(), "now a much longer text");
}

// The lowest and the highest row, and the rightmost column, with black pixels.
QRect blackArea(const QImage& page) {
  QRect area;
  for (int y = 0; y < page.height(); ++y) {
    for (int x = 0; x < page.width(); ++x) {
      // Growing an empty QRect with |= yields the bounding rectangle of every pixel with a grey
      // value below 0x40.
      if (qGray(page.pixel(x, y)) < 0x40) area |= QRect(x, y, 1, 1);
    }
  }
  return area;
}

TEST_F(PageTest, TextIsDrawnWholeBeyondItsBoxWhichClicksKeepTo) {
  // The box is measured in the device's small font: a large heading reaches
  // past its bottom (the descenders) and a centred caption past both sides.
  load("width = 400\nheight = 200\nnumElements = 2",
       textSection("text = gjpqy\nxpos = 10\nypos = 10\nwidth = 5\nheight = 5\nsingleline = 1\nfontSize = 36") +
           "[Element_2]\ntype = Text\ntext = a centred caption|in two lines\njustification = center\n"
           "xpos = 200\nypos = 100\nwidth = 40\nheight = 10\nfontSize = 20\n");
  QImage page = paint();
  CRect heading, caption;
  element<CTextElement>(0)->GetRect(heading);
  element<CTextElement>(1)->GetRect(caption);
  // Columns up to 190 hold only the heading, which starts at x 10, and the rest only the caption,
  // which starts at x 200; the right half is shifted back by 190 to compare with the caption's
  // box.
  const QRect drawn = blackArea(page.copy(0, 0, 190, 200));
  EXPECT_GT(drawn.bottom() + 1, heading.bottom + 10) << "the descenders are cut off";
  const QRect centred = blackArea(page.copy(190, 0, 210, 200)).translated(190, 0);
  EXPECT_LT(centred.left(), caption.left);
  EXPECT_GT(centred.right() + 1, caption.right);
  EXPECT_GT(centred.bottom() + 1, caption.bottom);
  // Hit testing keeps to the box: a point 5 pixels below it, within the reach of the drawn text,
  // finds no element, while a point inside finds the heading.
  EXPECT_EQ(document.ElementAt({heading.left + 1, heading.bottom + 5}), nullptr);
  EXPECT_EQ(document.ElementAt({heading.left + 1, heading.top + 1}), element<CTextElement>(0));
}

}  // namespace
