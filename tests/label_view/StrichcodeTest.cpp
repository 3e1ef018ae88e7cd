// Barcode fields on paper and on screen: printed at 254 dpi and read back by
// a barcode reader (zbarimg), whole pixels per module, vectors in a PDF, the
// red frame of a text that can be no barcode, and what "Drucken" says about
// such a label.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "DruckenDialog.h"
#include "EditCtrlItem.h"
#include "PaperRendering.h"
#include "PrintRun.h"
#include "PrintTestSupport.h"
#include "Printer.h"
#include "RecordingMessages.h"
#include "StrichcodeBild.h"
#include "ViewFixture.h"
#include "WidgetTest.h"

using namespace label;

namespace {

// One label of 40 x 25 mm with one barcode field over its upper part.
struct BarcodeLabel {
  BarcodeLabel(int32_t art, const std::string& text) {
    CTavikObj* field = makeTextField(text, {50, 50, 950, 800}, FIELD_BARCODE);
    field->m_nStrichcode = art;
    field->m_nAlign = ALIGN_CENTER;
    field->m_cf.crTextColor = 0;
    label.m_Texte.push_back(field);
  }
  CTavikObj& field() { return *label.m_Texte.front(); }
  CEtikette label;
  const CSize size{400, 250};
};

// The label at 254 dpi: one pixel is 0.1 mm.
QImage printed(const CEtikette& label, CSize size) {
  QImage image(size.cx, size.cy, QImage::Format_RGB32);
  image.setDotsPerMeterX(10000);
  image.setDotsPerMeterY(10000);
  image.fill(Qt::white);
  QPainter painter(&image);
  PaperPainter(painter);
  DrawLabel(painter, &label, size);
  return image;
}

// What zbarimg reads in a picture ("EAN-13:4006381333931"), or nothing.
QString zbar(const QString& png) {
  QProcess p;
  p.start(QStringLiteral("zbarimg"), {QStringLiteral("-q"), png});
  p.waitForFinished(30000);
  return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

bool blank(const QImage& image) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != qRgb(255, 255, 255)) return false;
  return true;
}

bool haveZbar() { return !QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty(); }

}  // namespace

TEST(StrichcodePaper, APrintedBarcodeReadsBackWithItsCheckDigit) {
  if (!haveZbar()) GTEST_SKIP() << "zbarimg (zbar-tools) is not installed";
  QTemporaryDir tmp;
  struct Case {
    int32_t art;
    const char* text;
    const char* read;
  };
  for (const Case& c : std::vector<Case>{{STRICHCODE_EAN13, "4006381333931", "EAN-13:4006381333931"},
                                         // The check digit is computed for 12 digits.
                                         {STRICHCODE_EAN13, "400638133393", "EAN-13:4006381333931"},
                                         {STRICHCODE_EAN8, "9638507", "EAN-8:96385074"},
                                         {STRICHCODE_EAN8, "96385074", "EAN-8:96385074"},
                                         // Leading zeros are digits like any other.
                                         {STRICHCODE_EAN8, "00000017", "EAN-8:00000017"},
                                         {STRICHCODE_EAN13, "0012345678905", "EAN-13:0012345678905"},
                                         {STRICHCODE_CODE128, "Regal 12/B", "CODE-128:Regal 12/B"}}) {
    SCOPED_TRACE(c.text);
    BarcodeLabel label(c.art, c.text);
    const QString png = tmp.filePath(QStringLiteral("etikette.png"));
    ASSERT_TRUE(printed(label.label, label.size).save(png));
    EXPECT_EQ(zbar(png), QString::fromUtf8(c.read));
  }
}

TEST(StrichcodePaper, BarsAreWholeDevicePixelsPerModule) {
  BarcodeLabel label(STRICHCODE_EAN13, "4006381333931");
  const QImage image = printed(label.label, label.size);
  // The field is 360 pixels wide; EAN-13 with its quiet zones is 113 modules: 3 pixels each.
  const int y = 65;  // through the bars, above the digits
  const auto dark = [&](int x) { return qGray(image.pixel(x, y)) < 128; };
  std::vector<int> edges;  // where a bar begins or ends
  for (int x = 1; x < image.width(); ++x)
    if (dark(x) != dark(x - 1)) edges.push_back(x);
  ASSERT_GE(edges.size(), 2u);
  // Guard bar to guard bar: 95 modules.
  EXPECT_EQ(edges.back() - edges.front(), 95 * 3);
  for (size_t i = 1; i < edges.size(); ++i) EXPECT_EQ((edges[i] - edges[i - 1]) % 3, 0) << edges[i];
  // Only black and white: no bar edge is smeared over a pixel.
  for (int x = edges.front(); x < edges.back(); ++x) {
    const int g = qGray(image.pixel(x, y));
    EXPECT_TRUE(g == 0 || g == 255) << x << ": " << g;
  }
}

TEST(StrichcodePaper, APdfHoldsTheBarsAsVectorsNotAPicture) {
  QTemporaryDir tmp;
  BarcodeLabel label(STRICHCODE_EAN13, "4006381333931");
  label.label.m_nAnzahl = 3;
  CEtikettenListe labels{&label.label};
  std::unique_ptr<CPapierFormat> format(makeFormat(1, "Test", "40 x 25"));
  format->m_sizeEtikette = label.size;
  format->m_nPitchX = 400;
  format->m_nPitchY = 250;
  const CPrintRun run(*format, labels);
  const QString pdf = tmp.filePath(QStringLiteral("etiketten.pdf"));
  CDruckBereich range;
  ASSERT_EQ(PrintToPdf(pdf, QPageSize(QPageSize::A4), run, range), PrintResult::printed);
  QProcess images;
  images.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
  ASSERT_TRUE(images.waitForFinished());
  // The header of the list, and no picture under it.
  EXPECT_EQ(QString::fromUtf8(images.readAllStandardOutput()).trimmed().split('\n').size(), 2);
  if (!haveZbar()) return;
  const QString prefix = tmp.filePath(QStringLiteral("seite"));
  ASSERT_EQ(QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("254"),
                                                          QStringLiteral("-singlefile"), QStringLiteral("-png"), pdf,
                                                          prefix}),
            0);
  // zbar reports a symbol that an image holds several times once.
  EXPECT_EQ(zbar(prefix + QStringLiteral(".png")), QStringLiteral("EAN-13:4006381333931"));
}

TEST(StrichcodePaper, ATextThatCanBeNoBarcodePrintsNothingAndIsListed) {
  BarcodeLabel wrong(STRICHCODE_EAN13, "4006381333932");
  BarcodeLabel letter(STRICHCODE_EAN8, "96385O7");
  BarcodeLabel right(STRICHCODE_EAN13, "4006381333931");
  // A default text is neither printed nor listed.
  BarcodeLabel fresh(STRICHCODE_EAN13, "Strichcode");
  fresh.field().m_strStandardText = "Strichcode";
  BarcodeLabel none(STRICHCODE_EAN13, "12345");
  none.label.m_nAnzahl = 0;  // not printed in this run
  for (BarcodeLabel* l : {&wrong, &letter, &fresh}) EXPECT_TRUE(blank(printed(l->label, l->size)));
  EXPECT_FALSE(blank(printed(right.label, right.size)));
  CEtikettenListe labels{&right.label, &wrong.label, &fresh.label, &none.label, &letter.label};
  std::unique_ptr<CPapierFormat> format(makeFormat(1, "Test", "40 x 25"));
  const CPrintRun run(*format, labels);
  EXPECT_EQ(run.Maengel(),
            (QStringList{QStringLiteral("Etikette 2: Strichcode ungültig: 4006381333932 (Prüfziffer 2 falsch, "
                                        "richtig ist 1)"),
                         QStringLiteral("Etikette 5: Strichcode ungültig: 96385O7 (nicht nur Ziffern)")}));
}

namespace {

// The window on the view tests' model, whose layout has a barcode field
// after its other fields (EAN-13, over the lower half of the label).
class StrichcodeViewTest : public ViewFixture {
 protected:
  void SetUp() override {
    buildRegalModel();
    CTavikObj* code = makeTextField("Strichcode", {50, 500, 950, 950}, FIELD_BARCODE);
    code->m_bAuto = 0;
    code->m_nAlign = ALIGN_CENTER;
    app->m_pLayouts.front()->m_Objekte.push_back(code);
    startWindow(QString());
  }
  CEditCtrlItem* control() { return view()->Control(current()->m_Texte.back()); }
  struct Looks {
    int red = 0;    // pixels of the red frame
    int edges = 0;  // dark-light changes along a line through the upper third: many for bars
  };
  Looks looks() {
    QApplication::processEvents();
    const QImage image = control()->grab().toImage();
    Looks l;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        if (c.red() > 200 && c.green() < 60 && c.blue() < 60) ++l.red;
      }
    const int y = image.height() / 3;
    for (int x = 1; x < image.width(); ++x)
      if ((qGray(image.pixel(x, y)) < 128) != (qGray(image.pixel(x - 1, y)) < 128)) ++l.edges;
    return l;
  }
};

}  // namespace

TEST_F(StrichcodeViewTest, TheLabelShowsTheBarcodeAndARedFrameForATextThatCanBeNone) {
  const int last = int(current()->m_Texte.size()) - 1;
  ASSERT_NE(control(), nullptr);
  // The default text: no frame.
  EXPECT_EQ(looks().red, 0);
  type(last, QStringLiteral("4006381333931"));
  Looks l = looks();
  EXPECT_EQ(l.red, 0);
  EXPECT_GT(l.edges, 40);  // the bars
  // While the user types, the digits show as text.
  view()->SelectField(current()->m_Texte.back());
  l = looks();
  EXPECT_EQ(l.red, 0);
  EXPECT_LT(l.edges, 30);
  for (const char* wrong : {"4006381333932", "40063813339X1"}) {
    SCOPED_TRACE(wrong);
    type(last, QString::fromLatin1(wrong));
    EXPECT_GT(looks().red, 100);
    // The frame stays while the text is typed.
    view()->SelectField(current()->m_Texte.back());
    EXPECT_GT(looks().red, 100);
  }
}
