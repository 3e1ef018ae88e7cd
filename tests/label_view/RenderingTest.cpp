// Screen mapping, price and Euro rules, and the property-bar conversions.

#include <gtest/gtest.h>

#include <QLocale>
#include <optional>

#include <limits>

#include "Units.h"
#include "PreisFormat.h"
#include "ScreenMapping.h"

using namespace label;

TEST(ScreenMapping, WideLabelInAWideWindow) {
  const CScreenMapping m(QSize(500, 300), QSize(800, 600));
  EXPECT_EQ(m.windowExtent(), QSize(1465, 1832));
  EXPECT_EQ(m.viewportExtent(), QSize(799, 599));
  // The label box is centred: its middle lands in the middle of the window.
  EXPECT_NEAR(m.toPixel(QPoint(500, 500)).x(), 400, 1);
  EXPECT_NEAR(m.toPixel(QPoint(500, 500)).y(), 300, 1);
  // A wide label keeps its proportions: 1000 units across are W/H times as many pixels as down.
  const QRect box = m.toPixel(QRect(0, 0, 1000, 1000));
  EXPECT_NEAR(double(box.width()) / box.height(), 500.0 / 300.0, 0.01);
}

// A window narrower than the label at the height's scale: the label shrinks
// to fit the width, keeping its proportions, instead of being cut off.
TEST(ScreenMapping, ANarrowWindowShowsTheWholeLabel) {
  for (const QSize client : {QSize(484, 645), QSize(300, 800), QSize(100, 900)}) {
    const CScreenMapping m(QSize(700, 360), client);
    const QRect box = m.toPixel(QRect(0, 0, 1000, 1000));
    EXPECT_GE(box.left(), 0) << client.width();
    EXPECT_LE(box.right(), client.width()) << client.width();
    EXPECT_NEAR(double(box.width()) / box.height(), 700.0 / 360.0, 0.05) << client.width();
    EXPECT_NEAR(m.toPixel(QPoint(500, 500)).y(), client.height() / 2, 1);
  }
}

TEST(ScreenMapping, WithoutPaperFormatTheBoxIsNearlySquare) {
  const CScreenMapping m(QSize(), QSize(600, 600));
  const QRect box = m.toPixel(QRect(0, 0, 1000, 1000));
  EXPECT_NEAR(double(box.width()) / box.height(), 1000.0 / 999.0, 0.005);
  EXPECT_GE(box.width(), box.height());
}

TEST(ScreenMapping, SmallWindowsAreMappedAsIfHundredPixels) {
  const CScreenMapping small(QSize(600, 400), QSize(40, 30));
  const CScreenMapping hundred(QSize(600, 400), QSize(100, 100));
  EXPECT_EQ(small.viewportExtent(), QSize(99, 99));
  EXPECT_EQ(small.windowExtent(), hundred.windowExtent());
  EXPECT_EQ(small.windowOrigin(), hundred.windowOrigin());
}

TEST(ScreenMapping, PixelsAndLabelUnitsRoundTrip) {
  const CScreenMapping m(QSize(300, 500), QSize(640, 480));
  const QRect field(100, 200, 500, 100);
  const QRect back = m.toLabel(m.toPixel(field));
  EXPECT_NEAR(back.left(), field.left(), 3);
  EXPECT_NEAR(back.top(), field.top(), 3);
  EXPECT_NEAR(back.width(), field.width(), 3);
  EXPECT_NEAR(back.height(), field.height(), 3);
  // QPainter gets the same mapping.
  EXPECT_NEAR(m.transform().map(QPointF(1000, 1000)).x(), m.toPixel(QPoint(1000, 1000)).x(), 1);
}

// DM prices show "DM" and German separators whatever the locale; text that
// is no price stays as typed.
TEST(PreisFormat, NormalisesTypedDmPrices) {
  const QLocale before;
  QLocale::setDefault(QLocale::c());  // the Debian default locale
  const CPreisFormat f;
  struct Case {
    const char* typed;
    const char* shown;
    std::optional<double> amount;
  };
  const Case cases[] = {
      {"1.234,5 DM", "1.234,50 DM", 1234.5},
      {"1,29 DM", "1,29 DM", 1.29},
      {"5,-", "5,00 DM", 5.0},
      {"DM 7,25", "7,25 DM", 7.25},
      {"1234567", "1.234.567,00 DM", 1234567},
      {"1.5", "1,50 DM", 1.5},  // a point that groups no thousands is a decimal point
      {"1.234", "1.234,00 DM", 1234},
      {"-5", "-5,00 DM", -5},
      {"0", "DM ", 0},
      {"DM ", "DM ", 0},
      {"0,004", "DM ", 0.004},
      {"-", "-", std::nullopt},
      {"abc", "abc", std::nullopt},
      {"1e5", "1e5", std::nullopt},
      {"ca. 5", "ca. 5", std::nullopt},
      {"12,34,5", "12,34,5", std::nullopt},
      {"1,29 \u20ac", "1,29 \u20ac", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::optional<double> amount = f.amount(QString::fromUtf8(c.typed));
    ASSERT_EQ(amount.has_value(), c.amount.has_value());
    if (amount) {
      EXPECT_DOUBLE_EQ(*amount, *c.amount);
    }
    EXPECT_EQ(f.formatPreis(QString::fromUtf8(c.typed)), QString::fromUtf8(c.shown));
    // Leaving the field again changes nothing.
    EXPECT_EQ(f.formatPreis(f.formatPreis(QString::fromUtf8(c.typed))), QString::fromUtf8(c.shown));
  }
  QLocale::setDefault(before);
}

TEST(PreisFormat, EuroFieldFromTheDmAmount) {
  const CPreisFormat f;
  const QString euro = QString(QChar(0x20AC)) + ' ';
  EXPECT_EQ(f.euroText(10, 1.95583f), euro + "5,11");
  EXPECT_EQ(f.euroText(2500, 1.95583f), euro + "1.278,23");
  EXPECT_EQ(f.euroText(0, 1.95583f), euro);
  EXPECT_EQ(f.euroText(10, 0.0f), QString());
  EXPECT_EQ(f.euroText(10, -1.0f), QString());
  EXPECT_EQ(f.euroText(-10, 1.95583f), euro + "-5,11");
}

TEST(BarUnits, MillimetresOfTheBarEdits) {
  // A label 600 x 400 (0.1 mm): a field 500 units wide is 30 mm; 45 mm is 750 units.
  EXPECT_EQ(mmText(unitsToMm(500, 600)), QStringLiteral("30 mm"));
  EXPECT_EQ(mmToUnits(parseDecimal(QStringLiteral("45")), 600), 750);
  // Font size 100 on a label 400 high shows 5.2 mm, and 5.2 gives 100 back.
  EXPECT_EQ(mmText(fontSizeToMm(100, 400)), QStringLiteral("5.2 mm"));
  EXPECT_EQ(mmToFontSize(parseDecimal(QStringLiteral("5.2")), 400), 100);
  // Values typed beyond what a rectangle can hold stop at a limit.
  EXPECT_EQ(mmToUnits(parseDecimal(QStringLiteral("9e300")), 600), kMaxUnits);
  EXPECT_EQ(mmToFontSize(parseDecimal(QStringLiteral("-9e300")), 400), -kMaxUnits);
  // Four significant digits, as the general format gives them.
  EXPECT_EQ(formatGeneral4(12.3456), QStringLiteral("12.35"));
  EXPECT_EQ(formatGeneral4(123456), QStringLiteral("1.235e+05"));
}

TEST(BarUnits, DecimalsAreReadLikeTheCLibrary) {
  struct Case {
    const char* text;
    double value;
  };
  const Case cases[] = {{"5.2 mm", 5.2}, {"  -3.5", -3.5}, {"mm", 0}, {"", 0}, {"7,5", 7}, {"+2e1x", 20}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(parseDecimal(QString::fromLatin1(c.text)), c.value) << c.text;
  EXPECT_EQ(parseInteger(QString::fromUtf8("3 Stück")), 3);
  EXPECT_EQ(parseInteger(QStringLiteral(" -2.9")), -2);
  EXPECT_EQ(parseInteger(QStringLiteral("viele")), 0);
  EXPECT_EQ(parseInteger(QStringLiteral("99999999999")), std::numeric_limits<int>::max());
}

TEST(BarUnits, AutomaticSymbolHeightKeepsThePhysicalAspect) {
  // A square picture on a label twice as wide as high: 100 units of the
  // (twice as wide) width need 200 units of height.
  EXPECT_EQ(symbolHeightForWidth(100, 32, 32, 800, 400), 200);
  // A picture twice as wide as high on a square label.
  EXPECT_EQ(symbolHeightForWidth(300, 64, 32, 500, 500), 150);
  EXPECT_EQ(symbolHeightForWidth(300, 0, 32, 500, 500), 0);
}
