// Our own PDF pages against QPdfWriter's: the same sheets drawn on both must
// rasterise to the same pixels, keep their texts findable, and the file must
// come out byte for byte the same whether a second thread wrote it or not.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimeZone>

#include "PaperRendering.h"
#include "PdfPageDevice.h"
#include "PdfPages.h"
#include "PictureItem.h"
#include "PrintRun.h"
#include "PrintTestSupport.h"
#include "Printer.h"
#include "Strichcode.h"

using namespace label;

namespace {

// Labels with what price labels carry: texts in several faces and colours
// (one bold and one italic made up from a plain face), fitting, wrapping and
// cut at their box in each alignment, a symbol with
// transparent parts, a barcode and a field reaching past the label's edge.
class PriceLabels {
 public:
  explicit PriceLabels(const QString& folder) : m_symbol(nullptr), m_format(zweckform3474()) {
    QImage picture(40, 30, QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x)
        picture.setPixel(x, y, x < 10 ? qRgba(0, 0, 0, 0) : qRgba(20 * (x / 4), 200 - 5 * y, 90, 55 + 5 * y));
    const QString path = folder + QStringLiteral("/symbol.png");
    picture.save(path);
    m_symbol.Link(path);
    m_format->m_nLabelsY = 2;
    const struct {
      const char* text;
      CRect rect;
      int32_t align;
      const char* face;
      uint32_t effects;
      uint32_t color;  // 0x00BBGGRR
    } fields[] = {
        {"12,99 DM", {50, 600, 600, 950}, ALIGN_LEFT, "Arial", CHARFORMAT::CFE_BOLD, 0x0000FF},
        {"Bergk\xe4se aus dem Allg\xe4u, w\xfcrzig gereift", {50, 50, 700, 350}, ALIGN_CENTER, "Times New Roman",
         0, 0x000000},
        {"100 g = 2,60 DM", {600, 380, 980, 560}, ALIGN_RIGHT, "Arial", 0, 0x777777},
        // A face with neither bold nor italic: Qt makes both up.
        {"Unteilbareswortohneende", {350, 600, 750, 800}, ALIGN_CENTER, "DejaVu Math TeX Gyre", CHARFORMAT::CFE_BOLD,
         0x008000},
        {"Randlage", {800, 800, 1150, 1000}, ALIGN_LEFT, "DejaVu Math TeX Gyre", CHARFORMAT::CFE_ITALIC, 0x000000},
    };
    for (int n = 0; n < 3; ++n) {
      auto* label = new CEtikette;
      label->m_nAnzahl = 3;
      for (const auto& f : fields) {
        CTavikObj* field = makeTextField(f.text, f.rect);
        field->m_nAlign = f.align;
        field->m_cf.SetFaceName(f.face);
        field->m_cf.dwEffects = f.effects;
        field->m_cf.crTextColor = f.color;
        label->m_Texte.push_back(field);
      }
      CTavikObj* barcode = makeTextField("4006381333931", {650, 50, 980, 350}, FIELD_BARCODE);
      barcode->m_nStrichcode = STRICHCODE_EAN13;
      barcode->m_cf.crTextColor = 0;
      label->m_Texte.push_back(barcode);
      auto* symbol = new COLEObj;
      symbol->m_strSymbol = "Herz";
      symbol->m_rect = {700, 580, 980, 780};
      symbol->m_pItem = &m_symbol;
      label->m_Symbole.push_back(symbol);
      m_labels.push_back(label);
    }
    m_pRun = std::make_unique<CPrintRun>(*m_format, m_labels);
    m_range.m_nBis = int32_t(m_pRun->Sheets());
  }
  ~PriceLabels() {
    m_pRun.reset();
    for (CEtikette* l : m_labels) delete l;
  }

  const CPrintRun& Run() const { return *m_pRun; }
  const CDruckBereich& Range() const { return m_range; }
  // Where the symbols lie on sheet 1 in 0.1 mm, y pointing down.
  std::vector<QRectF> Symbols() const {
    std::vector<QRectF> out;
    const CSize size = m_format->m_sizeEtikette;
    for (int32_t row = 1; row <= m_format->m_nLabelsY; ++row)
      for (int32_t column = 1; column <= m_format->m_nLabelsX; ++column) {
        const CRect r = LabelToPaper(m_labels.front()->m_Symbole.front()->m_rect, size);
        out.emplace_back(m_pRun->Place(row, column) + QPointF(r.left, -r.top),
                         QSizeF(r.right - r.left, r.top - r.bottom));
      }
    return out;
  }

 private:
  CPictureItem m_symbol;
  std::unique_ptr<CPapierFormat> m_format;
  CEtikettenListe m_labels;
  std::unique_ptr<CPrintRun> m_pRun;
  CDruckBereich m_range;
};

// The run as QPdfWriter writes it.
void writeWithQt(const QString& path, const PriceLabels& labels) {
  QPdfWriter writer(path);
  writer.setPageSize(QPageSize(QPageSize::A4));
  writer.setPageMargins(QMarginsF(0, 0, 0, 0));
  PrintSheets(writer, labels.Run(), labels.Range());
}

// The run on our own pages into `out`.
bool writeOwn(QIODevice& out, const PriceLabels& labels, bool background) {
  CPdfPageDevice::Options options;
  options.background = background;
  options.created = QDateTime(QDate(2026, 12, 17), QTime(8, 0), QTimeZone::utc());
  CPdfPageDevice pages(out, QPageSize(QPageSize::A4), options);
  return PrintSheets(pages, pages.Paper(), [&] { return pages.NewPage(); }, labels.Run(), labels.Range()) &&
         pages.Finish();
}

QImage raster(const QString& pdf, int page, int dpi) {
  const QString prefix = pdf + QStringLiteral("-") + QString::number(page);
  QProcess::execute(QStringLiteral("pdftoppm"),
                    {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), QString::number(page),
                     QStringLiteral("-l"), QString::number(page), QStringLiteral("-singlefile"),
                     QStringLiteral("-png"), pdf, prefix});
  return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

QString text(const QString& pdf) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
  p.waitForFinished(30000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

// A word as pdftotext finds it: its text and where its first glyph starts.
struct Word {
  QString text;
  double left;
};

std::vector<Word> words(const QString& pdf) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
  p.waitForFinished(30000);
  std::vector<Word> out;
  static const QRegularExpression word(QStringLiteral("<word xMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
  for (auto it = word.globalMatch(QString::fromUtf8(p.readAllStandardOutput())); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    out.push_back({m.captured(2), m.captured(1).toDouble()});
  }
  return out;
}

// A device that takes `room` bytes and then fails.
class FullDisk : public QBuffer {
 public:
  explicit FullDisk(qint64 room) : m_room(room) {}

 protected:
  qint64 writeData(const char* data, qint64 length) override {
    if (size() + length > m_room) return -1;
    return QBuffer::writeData(data, length);
  }

 private:
  qint64 m_room;
};

}  // namespace

// QPdfWriter embeds each glyph's outline as it redraws it from a painter
// path, we the font's own: their edges may differ by a few steps of the
// rasteriser's anti-aliasing, so glyphs are compared by their places, each
// word's start to a thousandth of a point. Inside the symbols QPdfWriter's
// JPEG loss shows.
TEST(PdfWriter, PagesLookAsQPdfWriterDrawsThemAndKeepTheirTexts) {
  QTemporaryDir tmp;
  const PriceLabels labels(tmp.path());
  const QString qt = tmp.filePath(QStringLiteral("qt.pdf")), own = tmp.filePath(QStringLiteral("own.pdf"));
  writeWithQt(qt, labels);
  {
    QFile file(own);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(writeOwn(file, labels, true));
  }
  const int sheets = int(labels.Run().Sheets());
  ASSERT_GT(sheets, 1);
  EXPECT_EQ(pdfPages(own), sheets);
  constexpr int dpi = 300;
  std::vector<QRect> symbols;
  for (const QRectF& r : labels.Symbols())
    symbols.push_back(QRectF(r.topLeft() * dpi / 254, r.size() * dpi / 254).toAlignedRect().adjusted(-1, -1, 1, 1));
  for (int page = 1; page <= sheets; ++page) {
    SCOPED_TRACE(page);
    const QImage expected = raster(qt, page, dpi), actual = raster(own, page, dpi);
    ASSERT_FALSE(expected.isNull());
    ASSERT_EQ(actual.size(), expected.size());
    int worst = 0, worstInSymbols = 0;
    QPoint at;
    for (int y = 0; y < expected.height(); ++y)
      for (int x = 0; x < expected.width(); ++x) {
        const QRgb a = actual.pixel(x, y), e = expected.pixel(x, y);
        if (a == e) continue;
        const int d = std::max({std::abs(qRed(a) - qRed(e)), std::abs(qGreen(a) - qGreen(e)),
                                std::abs(qBlue(a) - qBlue(e))});
        if (std::any_of(symbols.begin(), symbols.end(), [&](const QRect& r) { return r.contains(x, y); })) {
          worstInSymbols = std::max(worstInSymbols, d);
        } else if (d > worst) {
          worst = d;
          at = QPoint(x, y);
        }
      }
    EXPECT_LE(worst, 64) << at.x() << ',' << at.y();
    EXPECT_LE(worstInSymbols, 40);
  }
  const QString found = text(own);
  EXPECT_TRUE(found.contains(QStringLiteral("Bergk\u00e4se"))) << found.toStdString();
  EXPECT_EQ(found, text(qt));
  const std::vector<Word> placed = words(own), expected = words(qt);
  ASSERT_EQ(placed.size(), expected.size());
  ASSERT_GT(placed.size(), 50u);
  for (size_t i = 0; i < placed.size(); ++i) {
    EXPECT_EQ(placed[i].text, expected[i].text);
    EXPECT_NEAR(placed[i].left, expected[i].left, 0.001) << expected[i].text.toStdString();
  }
}

TEST(PdfWriter, TheFileIsTheSameWithOrWithoutASecondThreadAndAFailedWriteIsReported) {
  QTemporaryDir tmp;
  const PriceLabels labels(tmp.path());
  QBuffer one, two;
  one.open(QIODevice::WriteOnly);
  two.open(QIODevice::WriteOnly);
  ASSERT_TRUE(writeOwn(one, labels, false));
  ASSERT_TRUE(writeOwn(two, labels, true));
  EXPECT_GT(one.data().size(), 1000);
  EXPECT_TRUE(one.data() == two.data());
  QFile pdf(tmp.filePath(QStringLiteral("run.pdf")));
  ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
  pdf.write(one.data());
  pdf.close();
  EXPECT_EQ(pdfPages(pdf.fileName()), labels.Run().Sheets());
  for (const bool background : {false, true})
    for (const qint64 room : {qint64(0), qint64(100), one.data().size() / 2, one.data().size() - 10}) {
      SCOPED_TRACE(room);
      FullDisk full(room);
      full.open(QIODevice::WriteOnly);
      EXPECT_FALSE(writeOwn(full, labels, background));
    }
}
