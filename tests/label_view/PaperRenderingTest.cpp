// Labels on paper: the paper mapping, sheets drawn at 254 dpi (one pixel is
// 0.1 mm) and the PDF a run writes.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>

#include "CupsServer.h"
#include "PaperRendering.h"
#include "PdfPages.h"
#include "PictureItem.h"
#include "PrintRun.h"
#include "PrintTestSupport.h"
#include "Printer.h"
#include "Text.h"
#include "TextFit.h"

using namespace label;

namespace {

// A picture of 254 dots per inch: one pixel is 0.1 mm.
QImage paperImage(QSize size) {
  QImage image(size, QImage::Format_RGB32);
  image.setDotsPerMeterX(10000);
  image.setDotsPerMeterY(10000);
  image.fill(Qt::white);
  return image;
}

// One label drawn alone on a 600 x 400 pixel paper image.
QImage drawnLabel(const CEtikette* label) {
  QImage image = paperImage(QSize(600, 400));
  {
    QPainter painter(&image);
    PaperPainter(painter);
    DrawLabel(painter, label, {600, 400});
  }
  return image;
}

bool dark(const QImage& image, int x, int y) {
  return qGray(image.pixel(x, y)) < 128;
}

// The box of every dark pixel.
QRect ink(const QImage& image) {
  QRect box;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (dark(image, x, y)) box |= QRect(x, y, 1, 1);
  return box;
}

// Labels whose one symbol covers the whole label with black.
class BlackLabels {
 public:
  BlackLabels(const QString& folder, int count) : m_item(nullptr) {
    QImage black(8, 8, QImage::Format_RGB32);
    black.fill(Qt::black);
    const QString path = folder + QStringLiteral("/black.png");
    black.save(path);
    m_item.Link(path);
    auto* label = new CEtikette;
    label->m_nAnzahl = count;
    auto* symbol = new COLEObj;
    symbol->m_strSymbol = "Schwarz";
    symbol->m_rect = {0, 0, 1000, 1000};
    symbol->m_pItem = &m_item;
    label->m_Symbole.push_back(symbol);
    list.push_back(label);
  }
  ~BlackLabels() {
    for (CEtikette* l : list) delete l;
  }
  CEtikettenListe list;

 private:
  CPictureItem m_item;
};

// Page `page` of a PDF at one pixel per millimetre.
QImage pdfPage(const QString& path, int page) {
  const QString prefix = path + QStringLiteral("-page");
  QProcess::execute(QStringLiteral("pdftoppm"),
                    {QStringLiteral("-r"), QStringLiteral("25.4"), QStringLiteral("-f"),
                     QString::number(page), QStringLiteral("-l"), QString::number(page),
                     QStringLiteral("-singlefile"), QStringLiteral("-png"), path, prefix});
  return QImage(prefix + QStringLiteral(".png"));
}

// What a PDF's pages place and cut, in order: text positions and fonts,
// glyphs and clip paths; the graphics state is left out.
QStringList placements(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray pdf = file.readAll();
  QStringList placed;
  for (qsizetype at = pdf.indexOf("stream\n"); at >= 0; at = pdf.indexOf("stream\n", at)) {
    at += 7;
    const qsizetype end = pdf.indexOf("endstream", at);
    if (end < 0) break;
    const bool flate = pdf.lastIndexOf("/FlateDecode", at) > pdf.lastIndexOf("endstream", at);
    if (!flate) {
      at = end + 9;
      continue;
    }
    // qUncompress wants the size first: 1 MB is more than any stream here.
    const QByteArray content = qUncompress(QByteArray("\x00\x10\x00\x00", 4) + pdf.mid(at, end - at));
    for (const QByteArray& line : content.split('\n'))
      if (line.endsWith(" Tj") || line.endsWith(" Tm") || line.endsWith(" m") || line.endsWith(" l") || line == "W* n")
        placed << QString::fromLatin1(line);
    at = end + 9;
  }
  return placed;
}

}  // namespace

TEST(PaperRendering, LabelUnitsBecomeTenthsOfAMillimetreWithYPointingUp) {
  const CRect paper = LabelToPaper({100, 200, 600, 300}, {600, 400});
  EXPECT_EQ(paper, (CRect{60, -80, 360, -120}));
  // Products truncate toward zero, the height is taken before any change.
  EXPECT_EQ(LabelToPaper({333, 333, 666, 667}, {700, 370}), (CRect{233, -123, 466, -246}));
}

TEST(PaperRendering, EachLabelLiesAtItsPlaceFromTheCornerOfTheSheet) {
  QTemporaryDir tmp;
  // 3 columns, 2 rows of 60 x 40 mm, 70 and 45 mm apart, 5 mm from the left, 8 mm from the top.
  std::unique_ptr<CPapierFormat> format(makeFormat(1, "Test", "3 x 2"));
  format->m_nLabelsX = 3;
  format->m_nLabelsY = 2;
  format->m_nRandLinks = 50;
  format->m_nRandOben = 80;
  format->m_nPitchX = 700;
  format->m_nPitchY = 450;
  format->m_sizeEtikette = {600, 400};
  BlackLabels labels(tmp.path(), 5);
  const CPrintRun run(*format, labels.list);

  QImage page = paperImage(QSize(2200, 1100));
  {
    QPainter painter(&page);
    PaperPainter(painter);
    PrintSheet(painter, run, 1, false, QSizeF(page.size()));
  }
  for (int row = 1; row <= 2; ++row) {
    for (int column = 1; column <= 3; ++column) {
      const int x = 50 + (column - 1) * 700, y = 80 + (row - 1) * 450;
      SCOPED_TRACE(testing::Message() << "row " << row << ", column " << column);
      const bool filled = (row - 1) * 3 + column <= 5;
      EXPECT_EQ(dark(page, x, y), filled);
      EXPECT_EQ(dark(page, x + 599, y + 399), filled);
      EXPECT_FALSE(dark(page, x - 1, y - 1));
      EXPECT_FALSE(dark(page, x + 600, y + 400));
    }
  }

  // The preview frames every place, the empty one too; the printout frames none.
  QImage preview = paperImage(page.size());
  {
    QPainter painter(&preview);
    PaperPainter(painter);
    PrintSheet(painter, run, 2, true, QSizeF(page.size()));
  }
  EXPECT_TRUE(dark(preview, 50 + 1400 + 300, 80 + 450));
  EXPECT_FALSE(dark(preview, 50 + 1400 + 300, 80 + 450 + 200));
}

TEST(PaperRendering, ThePreviewGreysThePlacesBeforeTheStartPlace) {
  QTemporaryDir tmp;
  const auto format = zweckform3474();
  BlackLabels labels(tmp.path(), 1);
  CPrintRun run(*format, labels.list);
  run.SetStart(3);
  QImage preview = paperImage(QSize(2200, 3100));
  {
    QPainter painter(&preview);
    PaperPainter(painter);
    PrintSheet(painter, run, 1, true, QSizeF(preview.size()));
  }
  // The middle of places 1 and 2, of the label at place 3, and of the empty place 4.
  const auto middle = [&](int place) {
    const QPointF corner = run.Place((place - 1) / 3 + 1, (place - 1) % 3 + 1);
    return preview.pixel(int(corner.x()) + 350, int(corner.y()) + 185);
  };
  EXPECT_EQ(middle(1), QColor(200, 200, 200).rgb());
  EXPECT_EQ(middle(2), QColor(200, 200, 200).rgb());
  EXPECT_EQ(qGray(middle(3)), 0);
  EXPECT_EQ(middle(4), QColor(Qt::white).rgb());
  // On paper the skipped places stay blank.
  QImage page = paperImage(preview.size());
  {
    QPainter painter(&page);
    PaperPainter(painter);
    PrintSheet(painter, run, 1, false, QSizeF(page.size()));
  }
  const QPointF first = run.Place(1, 1);
  EXPECT_EQ(page.pixel(int(first.x()) + 350, int(first.y()) + 185), QColor(Qt::white).rgb());
}

TEST(PaperRendering, TextPrintsInItsBoxAtTheCellHeightOfItsFontSize) {
  TestStack stack({{"HHH", 1}});
  CTavikObj* field = stack.list.front()->m_Texte.front();
  field->m_rect = {100, 200, 600, 300};
  field->m_nSchriftgroesse = 100;
  field->m_cf.dwEffects = 0;
  field->m_cf.SetFaceName("Arial");
  const QImage label = drawnLabel(stack.list.front());
  // Box: left 60, top 80, right 360, bottom 120. A cell of 46 is a font of
  // 40 for Liberation Sans, whose capitals are 0.72 of it high.
  const QRect box = ink(label);
  ASSERT_FALSE(box.isEmpty());
  EXPECT_GE(box.left(), 60);
  EXPECT_LE(box.left(), 64);
  EXPECT_GE(box.top(), 80);
  EXPECT_LE(box.bottom(), 120);
  EXPECT_NEAR(box.height(), 29, 2);

  // A default text is never printed, nor is "kein Symbol".
  field->m_strStandardText = field->m_strText;
  auto* kein = new COLEObj;
  kein->m_strSymbol = kKeinSymbol;
  stack.list.front()->m_Symbole.push_back(kein);
  const QImage blank = drawnLabel(stack.list.front());
  EXPECT_TRUE(ink(blank).isEmpty());
}

// Texts too long for their box are cut at its edges, whether they run out to
// the side, below or over several lines; each field keeps its own colour.
TEST(PaperRendering, TextIsCutAtItsBoxAndKeepsItsColour) {
  const struct {
    const char* text;
    int32_t align;
  } cases[] = {
      {"WWWWWWWWWWWWWWWWWWWW", ALIGN_LEFT},
      {"WWWWWWWWWWWWWWWWWWWW", ALIGN_RIGHT},
      {"HH HH HH HH HH HH HH HH", ALIGN_CENTER},
      {"HH\r\nHH\r\nHH", ALIGN_LEFT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TestStack stack({{c.text, 1}});
    CTavikObj* field = stack.list.front()->m_Texte.front();
    // Box: left 60, top 80, right 240, bottom 150: a line of a cell of 46
    // fits, the capitals of a second one do not.
    field->m_rect = {100, 200, 400, 375};
    field->m_nSchriftgroesse = 100;
    field->m_nAlign = c.align;
    const QImage label = drawnLabel(stack.list.front());
    const QRect box = ink(label);
    ASSERT_FALSE(box.isEmpty());
    EXPECT_GE(box.left(), 60);
    EXPECT_LE(box.right(), 240);
    EXPECT_GE(box.top(), 80);
    EXPECT_LE(box.bottom(), 150);
    // Cut, not left out: the ink reaches an edge of the box.
    EXPECT_TRUE(box.left() <= 61 || box.right() >= 239 || box.bottom() >= 149);
  }

  // Red, black, red: the painter's pen follows every field.
  TestStack stack({{"HH", 1}});
  CEtikette* label = stack.list.front();
  label->m_Texte.front()->m_rect = {0, 0, 300, 300};
  label->m_Texte.push_back(makeTextField("HH", {350, 0, 650, 300}));
  label->m_Texte.push_back(makeTextField("HH", {700, 0, 1000, 300}));
  const uint32_t colours[] = {0x0000FF, 0, 0x0000FF};  // COLORREF: 0x00BBGGRR
  for (size_t i = 0; i < 3; ++i) {
    label->m_Texte[i]->m_cf.crTextColor = colours[i];
    label->m_Texte[i]->m_nSchriftgroesse = 200;
  }
  const QImage image = drawnLabel(label);
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    QImage part = image.copy(QRect(int(i) * 210, 0, 180, 120));
    const QRect inked = ink(part);
    ASSERT_FALSE(inked.isEmpty());
    const QColor darkest = [&] {
      QColor best(Qt::white);
      for (int y = inked.top(); y <= inked.bottom(); ++y)
        for (int x = inked.left(); x <= inked.right(); ++x)
          if (qGray(part.pixel(x, y)) < qGray(best.rgb())) best = part.pixelColor(x, y);
      return best;
    }();
    if (colours[i])
      EXPECT_GT(darkest.red(), 200);
    else
      EXPECT_LT(darkest.red(), 60);
  }
}

// A run lays each repeated text out once and draws it again from there:
// what it prints must not differ by a pixel from the painter's own text
// drawing (PrintSheet outside a run), whether the text fits, wraps, runs
// out of its box or carries breaks, tabs, ampersands and trailing blanks.
TEST(PaperRendering, RepeatedTextsPrintAsThePainterDrawsThem) {
  QTemporaryDir tmp;
  const struct {
    const char* text;
    int32_t align;
    CRect rect;
  } cases[] = {
      {"12,99 DM", ALIGN_LEFT, {50, 500, 600, 750}},
      {"200 g", ALIGN_RIGHT, {50, 300, 600, 450}},
      {"Bergk\xe4se mild", ALIGN_CENTER, {50, 50, 950, 300}},
      {"Bergk\xe4se aus dem Allg\xe4u, w\xfcrzig gereift", ALIGN_LEFT, {50, 50, 600, 250}},
      {"Milch\r\nK\xe4se\r\nQuark", ALIGN_CENTER, {100, 100, 900, 900}},
      {"Wurst&Brot\tfrisch  ", ALIGN_RIGHT, {50, 50, 950, 450}},
      {"Unteilbareswortohneende", ALIGN_CENTER, {300, 300, 700, 700}},
  };
  std::unique_ptr<CPapierFormat> format(zweckform3474());
  format->m_nLabelsX = 2;
  format->m_nLabelsY = 3;
  CEtikettenListe labels;
  const auto free = qScopeGuard([&] {
    for (CEtikette* l : labels) delete l;
  });
  for (const auto& c : cases) {
    auto* label = new CEtikette;
    label->m_nAnzahl = 3;  // the third copy draws the kept layout
    CTavikObj* field = makeTextField(c.text, c.rect);
    field->m_nAlign = c.align;
    label->m_Texte.push_back(field);
    labels.push_back(label);
  }
  const CPrintRun run(*format, labels);
  const QSizeF paper = run.RequiredPaper();
  const QPageSize page(paper / 10, QPageSize::Millimeter);
  CDruckBereich range;
  range.m_nBis = int32_t(run.Sheets());

  const QString printed = tmp.filePath(QStringLiteral("run.pdf")), drawn = tmp.filePath(QStringLiteral("drawn.pdf"));
  {
    QPdfWriter writer(printed);
    writer.setPageSize(page);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    ASSERT_TRUE(PrintSheets(writer, run, range));
  }
  {
    QPdfWriter writer(drawn);
    writer.setPageSize(page);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    for (int64_t sheet = 1; sheet <= run.Sheets(); ++sheet) {
      if (sheet > 1) writer.newPage();
      PaperPainter(painter);
      PrintSheet(painter, run, sheet, false, paper);
    }
  }
  const auto raster = [&](const QString& pdf, int64_t sheet) {
    const QString prefix = pdf + QStringLiteral("-") + QString::number(sheet);
    QProcess::execute(QStringLiteral("pdftoppm"),
                      {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-gray"), QStringLiteral("-f"),
                       QString::number(sheet), QStringLiteral("-l"), QString::number(sheet),
                       QStringLiteral("-singlefile"), QStringLiteral("-png"), pdf, prefix});
    return QImage(prefix + QStringLiteral(".png"));
  };
  // Every glyph at the same place, every cut the same, to the last digit.
  const QStringList placed = placements(drawn);
  EXPECT_GT(placed.size(), 100);
  EXPECT_EQ(placements(printed), placed);
  for (int64_t sheet = 1; sheet <= run.Sheets(); ++sheet) {
    SCOPED_TRACE(sheet);
    const QImage expected = raster(drawn, sheet);
    ASSERT_FALSE(expected.isNull());
    ASSERT_FALSE(ink(expected).isEmpty());
    EXPECT_TRUE(raster(printed, sheet) == expected);
  }
}

TEST(PaperRendering, ARunPrintsItsSheetsAsOftenAsTheCopiesSayInOrder) {
  QTemporaryDir tmp;
  const auto format = zweckform3474();
  TestStack stack({{"Erster", 24}, {"Zweiter", 24}, {"Dritter", 24}});
  const CPrintRun run(*format, stack.list);
  const QString pdf = tmp.filePath(QStringLiteral("etiketten.pdf"));
  CDruckBereich range;
  range.m_nVon = 2;
  range.m_nBis = 3;
  range.m_nKopien = 2;
  ASSERT_EQ(PrintToPdf(pdf, QPageSize(QPageSize::A4), run, range), PrintResult::printed);
  // Sheets 2, 3, 2, 3.
  EXPECT_EQ(pdfPages(pdf), 4);
  const QImage first = pdfPage(pdf, 1), second = pdfPage(pdf, 2);
  ASSERT_FALSE(first.isNull());
  EXPECT_EQ(first.width(), 210);  // A4 at one pixel per mm
  EXPECT_NE(first, second);
  EXPECT_EQ(pdfPage(pdf, 3), first);
  EXPECT_EQ(pdfPage(pdf, 4), second);
}

TEST(PaperRendering, AFailedOrCancelledPdfLeavesNoFileBehindAndTheOldOneIntact) {
  QTemporaryDir tmp;
  const auto format = zweckform3474();
  TestStack stack({{"A", 100}});
  const CPrintRun run(*format, stack.list);
  CDruckBereich range;
  range.m_nBis = 5;

  EXPECT_EQ(PrintToPdf(tmp.filePath(QStringLiteral("fehlt/x.pdf")), QPageSize(QPageSize::A4), run, range),
            PrintResult::failed);

  const QString pdf = tmp.filePath(QStringLiteral("alt.pdf"));
  QFile old(pdf);
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("alt");
  old.close();
  const auto stopAtTwo = [](int64_t done, int64_t total) {
    EXPECT_EQ(total, 5);
    return done < 2;
  };
  EXPECT_EQ(PrintToPdf(pdf, QPageSize(QPageSize::A4), run, range, stopAtTwo), PrintResult::cancelled);
  ASSERT_TRUE(old.open(QIODevice::ReadOnly));
  EXPECT_EQ(old.readAll(), QByteArray("alt"));
  EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden), QStringList({QStringLiteral("alt.pdf")}));
}

// On a CUPS server of the test's own, whose default printer is a cups-pdf
// queue: a run reaches the printer chosen, and a printer that has gone since
// it was chosen is a failure, never a job on the default printer.
TEST(PaperRendering, ARunGoesToThePrinterChosenAndNeverToAnother) {
  CupsServer cups;
  if (cups.Unavailable()) GTEST_SKIP() << cups.Problem().toStdString();
  ASSERT_TRUE(cups.AddPdfQueue(QStringLiteral("Standard"), true)) << cups.Problem().toStdString();
  ASSERT_TRUE(cups.AddPdfQueue(QStringLiteral("Etiketten"))) << cups.Problem().toStdString();
  const auto format = zweckform3474();
  TestStack stack({{"A", 48}});
  const CPrintRun run(*format, stack.list);
  CDruckBereich range;
  range.m_nBis = 2;

  QPrinter printer(QPrinter::HighResolution);
  EXPECT_FALSE(UsePrinterNamed(printer, QStringLiteral("Verschwunden")));
  ASSERT_TRUE(UsePrinterNamed(printer, QStringLiteral("Etiketten")));
  EXPECT_EQ(PrintOnPrinter(printer, run, range), PrintResult::printed);
  const QStringList printed = cups.PrintedFiles(QStringLiteral("Etiketten"));
  ASSERT_EQ(printed.size(), 1) << cups.Log().toStdString();
  EXPECT_EQ(pdfPages(cups.OutputFolder(QStringLiteral("Etiketten")) + QLatin1Char('/') + printed[0]), 2);

  QPrinter gone(QPrinter::HighResolution);
  ASSERT_TRUE(UsePrinterNamed(gone, QStringLiteral("Etiketten")));
  ASSERT_TRUE(cups.RemoveQueue(QStringLiteral("Etiketten"))) << cups.Problem().toStdString();
  EXPECT_EQ(PrintOnPrinter(gone, run, range), PrintResult::failed);
  EXPECT_EQ(cups.Jobs(QStringLiteral("Standard")), QStringList());
  EXPECT_EQ(cups.PrintedFiles(QStringLiteral("Standard")), QStringList());
}

TEST(PaperRendering, ALabelPrintsOnlyInsideItsOwnRectangle) {
  QTemporaryDir tmp;
  BlackLabels black(tmp.path(), 1);
  // A symbol far larger than its label, as an old template may hold.
  black.list.front()->m_Symbole.front()->m_rect = {-200, -300, 1500, 1400};
  QImage sheet = paperImage(QSize(900, 700));
  {
    QPainter painter(&sheet);
    PaperPainter(painter);
    painter.translate(100, 100);
    DrawLabel(painter, black.list.front(), {600, 400});
  }
  EXPECT_EQ(ink(sheet), QRect(100, 100, 600, 400));
}

TEST(PaperRendering, TextsCutOffAtTheirFieldsEdgeAreNamed) {
  TestStack stack({{"Artikel", 1}});
  CTavikObj* field = stack.list.front()->m_Texte.front();
  field->m_strStandardText = "Artikel";
  field->m_strText = fromQString(QStringLiteral("würzig, 12 Monate gereift, 200 g"));
  field->m_nSchriftgroesse = 150;
  field->m_cf.SetFaceName("Arial");
  const CSize label{700, 360};
  const QString whole = toQString(field->m_strText);
  struct Case {
    const char* name;
    CRect rect;
    bool cut;
  } cases[] = {
      {"room for every line", {0, 0, 1000, 1000}, false},
      {"one line of two", {0, 0, 500, 200}, true},
      {"no line at all", {0, 0, 1000, 20}, true},
  };
  for (const Case& c : cases) {
    field->m_rect = c.rect;
    const QString cut = CutText(*field, label);
    EXPECT_EQ(!cut.isEmpty(), c.cut) << c.name << ": " << cut.toStdString();
    // What is cut is the end of the text, from the first line that is cut.
    if (c.cut) {
      EXPECT_TRUE(whole.endsWith(cut)) << c.name << ": " << cut.toStdString();
    }
  }
  field->m_rect = {0, 0, 500, 200};
  EXPECT_TRUE(CutText(*field, label).endsWith(QStringLiteral("200 g")));
  EXPECT_FALSE(CutText(*field, label).startsWith(QStringLiteral("würzig")));
  // A default text does not print, so nothing of it is cut.
  field->m_strStandardText = field->m_strText;
  EXPECT_TRUE(CutText(*field, label).isEmpty());
}

// A run names every label whose text is cut, the text judged in each
// label's own box and size however often the labels repeat it.
TEST(PaperRendering, ARunNamesEachLabelWhoseTextIsCut) {
  const struct {
    CRect rect;
    int32_t size;
    bool cut;
  } kinds[] = {
      {{0, 0, 1000, 1000}, 150, false},
      {{0, 0, 500, 200}, 150, true},
      {{0, 0, 1000, 1000}, 150, false},
      {{0, 0, 1000, 1000}, 400, true},
      {{0, 0, 500, 200}, 150, true},
  };
  CEtikettenListe labels;
  const auto free = qScopeGuard([&] {
    for (CEtikette* l : labels) delete l;
  });
  QStringList expected;
  for (int round = 0; round < 3; ++round) {
    for (const auto& k : kinds) {
      auto* label = new CEtikette;
      label->m_nAnzahl = 1;
      CTavikObj* field = makeTextField(fromQString(QStringLiteral("würzig, 12 Monate gereift, 200 g")), k.rect);
      field->m_nSchriftgroesse = k.size;
      label->m_Texte.push_back(field);
      labels.push_back(label);
      if (k.cut) expected << QStringLiteral("Etikette %1: Text passt nicht: ").arg(labels.size());
    }
  }
  std::unique_ptr<CPapierFormat> format(zweckform3474());
  format->m_sizeEtikette = {700, 360};
  const QStringList named = DruckMaengel(CPrintRun(*format, labels));
  ASSERT_EQ(named.size(), expected.size()) << named.join(QLatin1Char('\n')).toStdString();
  for (qsizetype i = 0; i < named.size(); ++i) EXPECT_TRUE(named[i].startsWith(expected[i])) << named[i].toStdString();
}
