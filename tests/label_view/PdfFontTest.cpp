// Fonts of our PDF files: the embedded subsets draw what the painter draws,
// copy back as the text they show, and damaged font tables never crash.

#include <gtest/gtest.h>

#include <QFile>
#include <QFont>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QtEndian>
#include <map>

#include "PdfFile.h"
#include "PdfFont.h"

using namespace label;

namespace {

QRawFont face(const QString& family, qreal pixelSize) {
  QFont font(family);
  font.setPixelSize(int(pixelSize));
  const QRawFont raw = QRawFont::fromFont(font);
  EXPECT_EQ(raw.familyName(), family) << "scripts/install-deps installs it";
  return raw;
}

QByteArray run(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  EXPECT_TRUE(process.waitForFinished(60000)) << program.toStdString();
  EXPECT_EQ(process.exitCode(), 0) << program.toStdString() << ": "
                                   << process.readAllStandardError().toStdString();
  return process.readAllStandardOutput();
}

QImage rasterised(const QString& pdf) {
  run("pdftoppm", {"-r", "300", "-gray", "-png", "-singlefile", pdf, pdf});
  return QImage(pdf + ".png");
}

// A file of one page with a content stream and fonts /F0, /F1, ...
bool writeOnePage(const QString& path, QSize size, const QByteArray& content,
                  const std::vector<const CPdfFont*>& fonts) {
  QFile out(path);
  if (!out.open(QIODevice::WriteOnly)) return false;
  CPdfFile file(out, size, false, QDateTime(QDate(2026, 12, 17), QTime(9, 0), QTimeZone::utc()));
  QByteArray names;
  for (size_t i = 0; i < fonts.size(); ++i) {
    const int first = file.NextNumber();
    names += "/F" + QByteArray::number(qulonglong(i)) + ' ' + QByteArray::number(first) + " 0 R";
    for (CPdfObject& object : fonts[i]->Objects(first)) file.Add(std::move(object));
  }
  file.AddPage(content);
  return file.Finish("<</Font<<" + names + ">>>>");
}

// The tables of a font file by tag.
std::map<QByteArray, QByteArray> tablesOf(const QByteArray& file) {
  std::map<QByteArray, QByteArray> tables;
  const int count = qFromBigEndian<quint16>(file.constData() + 4);
  for (int i = 0; i < count; ++i) {
    const char* record = file.constData() + 12 + 16 * i;
    tables[QByteArray(record, 4)] =
        file.mid(qFromBigEndian<quint32>(record + 8), qFromBigEndian<quint32>(record + 12));
  }
  return tables;
}

std::set<quint32> glyphsOf(const QRawFont& font, const QString& text) {
  const QList<quint32> glyphs = font.glyphIndexesForString(text);
  return {glyphs.begin(), glyphs.end()};
}

}  // namespace

// Two fonts, drawn by Qt's own PDF output at given glyph positions and by a
// page that names our subsets and lets their /W widths place the glyphs:
// both rasterise to the same pixels, the fonts are embedded subsets and the
// text copies back.
TEST(PdfFontTest, PagesWithTheSubsetsDrawAsThePainterAndGiveTheirTextBack) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QSize page(300, 100);  // points
  // Qt places glyphs on 1/64 of a device pixel; at 100 pixels a point that
  // is far below what a 300 dpi raster shows.
  const qreal scale = 100;
  struct Line {
    QRawFont font;
    QString text;
    QPointF baseline;
  };
  const std::vector<Line> lines = {
      {face("Liberation Sans", 18 * scale), "Preis 12,99 € je kg", {10, 30}},
      {face("Liberation Serif", 14 * scale), "Äpfel aus Südtirol, süß & frisch", {12, 70}}};
  std::vector<std::unique_ptr<CPdfFont>> fonts;
  QByteArray content;

  QPdfWriter writer(dir.filePath("painter.pdf"));
  writer.setResolution(int(72 * scale));
  writer.setPageSize(QPageSize(QSizeF(page), QPageSize::Point));
  writer.setPageMargins(QMarginsF());
  {
    QPainter painter(&writer);
    for (const Line& line : lines) {
      fonts.push_back(std::make_unique<CPdfFont>(line.font));
      CPdfFont& font = *fonts.back();
      ASSERT_TRUE(font.Embeddable());
      const QList<quint32> glyphs = line.font.glyphIndexesForString(line.text);
      ASSERT_EQ(glyphs.size(), line.text.size());
      QList<QPointF> positions;
      QByteArray codes;
      qreal x = line.baseline.x();
      for (qsizetype i = 0; i < glyphs.size(); ++i) {
        font.Use(glyphs[i], QStringView(line.text).mid(i, 1));
        positions.append(QPointF(x, line.baseline.y()) * scale);
        x += font.Width(glyphs[i]) * line.font.pixelSize() / scale / 1000;
        codes += QByteArray::number(glyphs[i], 16).rightJustified(4, '0');
      }
      QGlyphRun run;
      run.setRawFont(line.font);
      run.setGlyphIndexes(glyphs);
      run.setPositions(positions);
      painter.drawGlyphRun({}, run);
      content += "BT /F" + QByteArray::number(qulonglong(fonts.size() - 1)) + ' ' +
                 QByteArray::number(line.font.pixelSize() / scale) + " Tf " +
                 QByteArray::number(line.baseline.x()) + ' ' +
                 QByteArray::number(page.height() - line.baseline.y()) + " Td <" + codes + "> Tj ET\n";
    }
  }
  const QString ours = dir.filePath("ours.pdf");
  ASSERT_TRUE(writeOnePage(ours, page, content, {fonts[0].get(), fonts[1].get()}));

  const QImage expected = rasterised(dir.filePath("painter.pdf"));
  const QImage actual = rasterised(ours);
  ASSERT_FALSE(expected.isNull());
  ASSERT_EQ(actual.size(), expected.size());
  // Qt embeds outlines it converted from the glyphs' paths, ours are the
  // font's own: edges differ by a few grey levels, a misplaced glyph by all.
  int dark = 0, furthest = 0;
  for (int y = 0; y < expected.height(); ++y)
    for (int x = 0; x < expected.width(); ++x) {
      dark += qGray(expected.pixel(x, y)) < 128;
      furthest = std::max(furthest, std::abs(qGray(expected.pixel(x, y)) - qGray(actual.pixel(x, y))));
    }
  EXPECT_GT(dark, 1000) << "the text was drawn";
  EXPECT_LE(furthest, 32);

  const QString listed = run("pdffonts", {ours});
  for (const char* name : {"LiberationSans", "LiberationSerif"})
    EXPECT_TRUE(QRegularExpression(
                    QString("\\n[A-Z]{6}\\+%1-Regular +CID TrueType +Identity-H +yes +yes +yes ").arg(name))
                    .match(listed)
                    .hasMatch())
        << listed.toStdString();
  const QString text = QString::fromUtf8(run("pdftotext", {ours, "-"}));
  EXPECT_TRUE(text.contains(lines[0].text)) << text.toStdString();
  EXPECT_TRUE(text.contains(lines[1].text)) << text.toStdString();
}

// The subset is a TrueType file a renderer takes as it is: only the tables
// it needs, sound checksums, the shown glyphs and the parts of composite
// ones with their outlines, every other glyph empty, the ids unchanged.
TEST(PdfFontTest, TheSubsetKeepsTheShownGlyphsUnderTheirIds) {
  const QRawFont font = face("Liberation Sans", 40);
  const std::set<quint32> shown = glyphsOf(font, "Ä1,9");
  const std::optional<QByteArray> subset =
      TrueTypeSubset([&font](const char* tag) { return font.fontTable(tag); }, shown);
  ASSERT_TRUE(subset);

  const std::map<QByteArray, QByteArray> tables = tablesOf(*subset);
  QByteArrayList tags;
  for (const auto& [tag, data] : tables) tags.append(tag);
  EXPECT_EQ(tags, QByteArrayList({"cvt ", "fpgm", "glyf", "head", "hhea", "hmtx", "loca", "maxp", "prep"}));
  quint32 sum = 0;
  for (qsizetype at = 0; at + 4 <= subset->size(); at += 4)
    sum += qFromBigEndian<quint32>(subset->constData() + at);
  EXPECT_EQ(subset->size() % 4, 0);
  EXPECT_EQ(sum, 0xB1B0AFBA) << "head.checkSumAdjustment";
  EXPECT_EQ(tables.at("fpgm"), font.fontTable("fpgm"));

  const QRawFont loaded(*subset, 40);
  ASSERT_TRUE(loaded.isValid());
  for (const char* kept : {"Ä", "1", ",", "9", "A"}) {  // A: a part of Ä
    const quint32 glyph = font.glyphIndexesForString(QString::fromUtf8(kept)).value(0);
    EXPECT_FALSE(font.pathForGlyph(glyph).isEmpty());
    EXPECT_EQ(loaded.pathForGlyph(glyph), font.pathForGlyph(glyph)) << kept;
    EXPECT_EQ(loaded.advancesForGlyphIndexes({glyph}), font.advancesForGlyphIndexes({glyph}));
  }
  EXPECT_TRUE(loaded.pathForGlyph(font.glyphIndexesForString("B").value(0)).isEmpty());
  EXPECT_LT(tables.at("glyf").size(), font.fontTable("glyf").size() / 100);
}

// The same pages give the same bytes, whatever order the glyphs were met in;
// other glyphs give another subset name. /W states what Width says.
TEST(PdfFontTest, ObjectsDependOnlyOnTheGlyphsShown) {
  const QRawFont raw = face("Liberation Sans", 2048);  // a pixel is a font unit
  const QString text = "0,99 €";
  const QList<quint32> glyphs = raw.glyphIndexesForString(text);
  CPdfFont forward(raw), backward(raw), other(raw);
  for (qsizetype i = 0; i < glyphs.size(); ++i) {
    forward.Use(glyphs[i], QStringView(text).mid(i, 1));
    backward.Use(glyphs[glyphs.size() - 1 - i], QStringView(text).mid(glyphs.size() - 1 - i, 1));
    other.Use(glyphs[i], QStringView(text).mid(i, 1));
  }
  other.Use(raw.glyphIndexesForString("5").value(0), u"5");
  const std::vector<CPdfObject> objects = forward.Objects(7);
  ASSERT_EQ(objects.size(), 5u);
  for (size_t i = 0; i < objects.size(); ++i) {
    EXPECT_EQ(objects[i].body, backward.Objects(7)[i].body);
    EXPECT_EQ(objects[i].stream, backward.Objects(7)[i].stream);
  }
  const auto baseFont = [](const CPdfObject& o) {
    return QRegularExpression("/BaseFont /([A-Z]{6})\\+LiberationSans-Regular ").match(o.body).captured(1);
  };
  EXPECT_FALSE(baseFont(objects[0]).isEmpty()) << objects[0].body.toStdString();
  EXPECT_NE(baseFont(objects[0]), baseFont(other.Objects(7)[0]));
  EXPECT_TRUE(objects[0].body.contains("/DescendantFonts [8 0 R] /ToUnicode 11 0 R"));
  EXPECT_TRUE(objects[2].body.contains("/FontFile2 10 0 R"));
  EXPECT_TRUE(objects[3].body.startsWith("/Length1 " + QByteArray::number(objects[3].stream->size())));

  // Each glyph's width is listed or the default, as Width says.
  const QByteArray& cid = objects[1].body;
  const QRegularExpressionMatch dw = QRegularExpression("/DW (\\d+) /W \\[([^/]*)\\] /").match(cid);
  ASSERT_TRUE(dw.hasMatch()) << cid.toStdString();
  std::map<quint32, qreal> listed;
  for (const QRegularExpressionMatch& run :
       QRegularExpression("(\\d+) \\[([0-9. ]+)\\]").globalMatch(dw.captured(2))) {
    quint32 glyph = run.captured(1).toUInt();
    for (const QString& width : run.captured(2).split(' ')) listed[glyph++] = width.toDouble();
  }
  for (quint32 glyph : glyphs)
    EXPECT_EQ(listed.count(glyph) ? listed[glyph] : dw.captured(1).toDouble(), forward.Width(glyph)) << glyph;
  EXPECT_NEAR(forward.Width(glyphs[0]), raw.advancesForGlyphIndexes({glyphs[0]})[0].x() * 1000 / 2048, 0.005);
}

// Damaged tables give no subset or one a renderer still loads, in which the
// damaged glyph is empty and the others keep their outlines; a subset of
// that subset is the same file.
TEST(PdfFontTest, DamagedTablesGiveNoSubsetOrASoundOne) {
  const QRawFont font = face("Liberation Sans", 40);
  const quint32 composite = font.glyphIndexesForString("Ä").value(0);
  const quint32 simple = font.glyphIndexesForString("1").value(0);
  std::map<QByteArray, QByteArray> original;
  for (const char* tag :
       {"head", "hhea", "maxp", "loca", "glyf", "hmtx", "cvt ", "fpgm", "prep", "OS/2", "post"})
    original[tag] = font.fontTable(tag);
  const bool longLoca = qFromBigEndian<qint16>(original["head"].constData() + 50) == 1;
  const auto offset = [&](const QByteArray& loca, quint32 glyph) {
    return longLoca ? qFromBigEndian<quint32>(loca.constData() + 4 * glyph)
                    : 2u * qFromBigEndian<quint16>(loca.constData() + 2 * glyph);
  };
  const auto setOffset = [&](QByteArray& loca, quint32 glyph, quint32 value) {
    longLoca ? qToBigEndian<quint32>(value, loca.data() + 4 * glyph)
             : qToBigEndian<quint16>(quint16(value / 2), loca.data() + 2 * glyph);
  };
  const quint32 compositeAt = offset(original["loca"], composite);
  ASSERT_LT(qFromBigEndian<qint16>(original["glyf"].constData() + compositeAt), 0)
      << "Ä is a composite glyph";
  const quint16 numGlyphs = qFromBigEndian<quint16>(original["maxp"].constData() + 4);

  enum Expect { None, Empty };  // no subset; a subset in which Ä is empty
  const struct {
    const char* name;
    std::function<void(std::map<QByteArray, QByteArray>&)> damage;
    Expect expect;
  } cases[] = {
      {"loca cut short", [](auto& t) { t["loca"].chop(8); }, None},
      {"CFF outlines: no glyf, no loca",
       [](auto& t) {
         t["glyf"].clear();
         t["loca"].clear();
       },
       None},
      {"head cut short", [](auto& t) { t["head"].truncate(50); }, None},
      {"no units per em", [](auto& t) { qToBigEndian<quint16>(0, t["head"].data() + 18); }, None},
      {"hmtx shorter than its metrics", [](auto& t) { t["hmtx"].truncate(6); }, None},
      {"restricted licence", [](auto& t) { qToBigEndian<quint16>(2, t["OS/2"].data() + 8); }, None},
      {"glyf cut inside a glyph", [&](auto& t) { t["glyf"].truncate(compositeAt + 4); }, Empty},
      {"loca going back", [&](auto& t) { setOffset(t["loca"], composite + 1, compositeAt - 2); }, None},
      {"composite names itself",
       [&](auto& t) { qToBigEndian<quint16>(quint16(composite), t["glyf"].data() + compositeAt + 12); },
       Empty},
      {"composite names a glyph past the end",
       [&](auto& t) { qToBigEndian<quint16>(numGlyphs + 3, t["glyf"].data() + compositeAt + 12); }, Empty},
      {"composite records cut", [&](auto& t) { setOffset(t["loca"], composite + 1, compositeAt + 12); },
       Empty},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::map<QByteArray, QByteArray> damaged = original;
    c.damage(damaged);
    const FontTables tables = [&damaged](const char* tag) { return damaged[tag]; };
    const std::optional<QByteArray> subset = TrueTypeSubset(tables, {composite, simple});
    ASSERT_EQ(subset.has_value(), c.expect != None);
    if (!subset) continue;
    const QRawFont loaded(*subset, 40);
    ASSERT_TRUE(loaded.isValid());
    EXPECT_TRUE(loaded.pathForGlyph(composite).isEmpty());
    EXPECT_EQ(loaded.pathForGlyph(simple), font.pathForGlyph(simple));
    EXPECT_EQ(
        TrueTypeSubset([&loaded](const char* tag) { return loaded.fontTable(tag); }, {composite, simple}),
        subset);
  }

  const CPdfFont none{QRawFont()};
  EXPECT_FALSE(none.Embeddable());
  EXPECT_TRUE(none.Objects(1).empty());
}
