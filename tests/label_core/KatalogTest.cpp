// The catalogue of label sheets: the lengths of its files in tenths of a
// millimetre, grids, equivalent part numbers and pages, what is left out, and
// the paper format a sheet becomes. The shipped catalogue (Debian's
// glabels-data) is read whole where it is installed.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>

#include "Katalog.h"
#include "ModelTestUtil.h"
#include "Vorlage.h"

using namespace label;

namespace {

const QString kBeispiel = QStringLiteral(TEST_FIXTURES_DIR "/label/katalog/libglabels-3.0/templates");

// The geometry of a sheet as the paper format keeps it.
struct Geometrie {
  int32_t nx, ny, x0, y0, dx, dy, w, h;
  bool operator==(const Geometrie&) const = default;
};

Geometrie geometrie(const CKatalogBogen& b) {
  return {b.m_nLabelsX, b.m_nLabelsY, b.m_nRandLinks,      b.m_nRandOben,
          b.m_nPitchX,  b.m_nPitchY,  b.m_sizeEtikette.cx, b.m_sizeEtikette.cy};
}

void PrintTo(const Geometrie& g, std::ostream* os) {
  *os << g.nx << " x " << g.ny << " at " << g.x0 << ", " << g.y0 << " pitch " << g.dx << ", " << g.dy
      << " size " << g.w << " x " << g.h;
}

QStringList teile(const std::vector<const CKatalogBogen*>& boegen) {
  QStringList out;
  for (const CKatalogBogen* b : boegen) out << b->m_strHersteller + QLatin1Char(' ') + b->m_strTeil;
  return out;
}

}  // namespace

TEST(Katalog, LengthsInEveryUnitBecomeTenthsOfAMillimetre) {
  struct Case {
    const char* text;
    double tenths;
  };
  for (const Case& c : std::vector<Case>{{"105mm", 1050},
                                         {"3.2 mm", 32},
                                         {"1cm", 100},
                                         {"8.5in", 2159},
                                         {".25in", 63.5},
                                         {"72pt", 254},
                                         {"72", 254},  // a number alone is in points
                                         {"-1mm", -10},
                                         {"1e1mm", 100}}) {
    SCOPED_TRACE(c.text);
    double tenths = 0;
    ASSERT_TRUE(KatalogLaenge(QString::fromLatin1(c.text), tenths));
    EXPECT_NEAR(tenths, c.tenths, 1e-9);
  }
  for (const char* bad : {"", "mm", "1 furlong", "1mmm", "1.2.3mm", "inf", "nan", "1e999in"}) {
    double tenths = 0;
    EXPECT_FALSE(KatalogLaenge(QString::fromLatin1(bad), tenths)) << bad;
  }
}

TEST(Katalog, ReadsSheetsGridsEquivalentsAndPagesAndSaysWhatItLeavesOut) {
  CKatalog katalog;
  ASSERT_TRUE(katalog.Load(kBeispiel));
  struct Case {
    const char* hersteller;
    const char* teil;
    const char* beschreibung;
    Geometrie geometrie;
    QSizeF papier;
  };
  const std::vector<Case> cases = {
      // Two layouts side by side are one grid of two columns.
      {"Beispiel", "10", "Visitenkarten", {2, 4, 127, 254, 635, 381, 508, 254}, QSizeF(2159, 2794)},
      // One label: the pitches are the label's size; the page is the template's own.
      {"Muster", "Rolle", "Einzeln", {1, 1, 0, 0, 1000, 1500, 1000, 1500}, QSizeF(1000, 1500)},
      // Half tenths go away from zero: 0.005cm and 3.705cm.
      {"Muster", "Z-1", "Zentimeter", {3, 8, 1, 120, 700, 371, 700, 371}, QSizeF(2100, 2970)},
      // An equivalent takes the sheet and its page, and keeps its own description.
      {"Muster", "Z-2", "Gleicher Bogen", {3, 8, 1, 120, 700, 371, 700, 371}, QSizeF(2100, 2970)},
  };
  ASSERT_EQ(katalog.Boegen().size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.teil);
    // By maker, then part number.
    const CKatalogBogen& b = katalog.Boegen()[i];
    EXPECT_EQ(b.m_strHersteller, QString::fromUtf8(c.hersteller));
    EXPECT_EQ(b.m_strTeil, QString::fromUtf8(c.teil));
    EXPECT_EQ(b.m_strBeschreibung, QString::fromUtf8(c.beschreibung));
    EXPECT_EQ(geometrie(b), c.geometrie);
    EXPECT_EQ(b.m_Papier, c.papier);
  }

  EXPECT_EQ(katalog.NichtRechteckig(), 1);  // "Rund"
  EXPECT_EQ(katalog.Unregelmaessig(), QStringList{QStringLiteral("Muster Zwei Blöcke")});
  const QStringList problems = katalog.Problems();
  ASSERT_EQ(problems.size(), 3) << problems.join('\n').toStdString();
  // The damaged file by its line; the sheet it cut short is not listed.
  EXPECT_TRUE(problems[0].startsWith(QStringLiteral("kaputt-templates.xml Zeile 6:")))
      << problems[0].toStdString();
  EXPECT_EQ(katalog.Find(QStringLiteral("Kaputt"), QStringLiteral("1")), nullptr);
  EXPECT_TRUE(problems.filter(QStringLiteral("Muster Kaputt: width=\"breit\" ist keine Länge")).size() == 1);
  EXPECT_TRUE(problems.filter(QStringLiteral("Muster Z-9: entspricht \"Fehlt\", das es nicht gibt")).size() ==
              1);
}

TEST(Katalog, SearchFindsEveryWordInMakerPartAndDescription) {
  CKatalog katalog;
  ASSERT_TRUE(katalog.Load(kBeispiel));
  EXPECT_EQ(teile(katalog.Search(QStringLiteral("muster z-"))),
            (QStringList{QStringLiteral("Muster Z-1"), QStringLiteral("Muster Z-2")}));
  EXPECT_EQ(teile(katalog.Search(QStringLiteral("  gleicher   "))),
            QStringList{QStringLiteral("Muster Z-2")});
  EXPECT_EQ(katalog.Search(QStringLiteral("Muster Visitenkarten")).size(), 0u);
  EXPECT_EQ(katalog.Search(QString()).size(), katalog.Boegen().size());
  ASSERT_NE(katalog.Find(QStringLiteral("MUSTER"), QStringLiteral("z-2")), nullptr);
  EXPECT_EQ(katalog.Find(QStringLiteral("Muster"), QStringLiteral("Z")), nullptr);
}

TEST(Katalog, AFolderWithoutCatalogueFilesIsNoCatalogue) {
  CKatalog katalog;
  EXPECT_FALSE(katalog.Load(QString()));
  EXPECT_FALSE(katalog.Load(QStringLiteral(TEST_FIXTURES_DIR "/label/symbols")));
  EXPECT_TRUE(katalog.Boegen().empty());
}

TEST(Katalog, ASheetBecomesAFormatInItsMakersGroupWithAnEmptyTemplate) {
  CKatalog katalog;
  ASSERT_TRUE(katalog.Load(kBeispiel));
  const CKatalogBogen& z1 = *katalog.Find(QStringLiteral("Muster"), QStringLiteral("Z-1"));
  EXPECT_EQ(z1.FormatName(), QStringLiteral("Z-1 (70 x 37,1 mm)"));
  EXPECT_EQ(z1.LabelSize(QLatin1Char('.')), QStringLiteral("70 x 37.1 mm"));

  // Formats 0 and 2 in groups "Muster" and "Andere"; a layout "Muster Z-1" exists already.
  CStoreContent store;
  store.formats = {makeFormat(0, "Muster", "alt"), makeFormat(2, "Andere", "x")};
  store.layouts = {makeLayout("Muster Z-1")};
  CPapierFormat* format = AddKatalogFormat(store.formats, store.layouts, z1);
  ASSERT_EQ(store.formats.size(), 3u);
  EXPECT_EQ(store.formats[1], format);  // at the end of its group's run
  EXPECT_EQ(format->m_nID, 1);
  EXPECT_EQ(format->m_strGruppe, "Muster");
  EXPECT_EQ(format->m_strName, "Z-1 (70 x 37,1 mm)");
  EXPECT_EQ(
      (Geometrie{format->m_nLabelsX, format->m_nLabelsY, format->m_nRandLinks, format->m_nRandOben,
                 format->m_nPitchX, format->m_nPitchY, format->m_sizeEtikette.cx, format->m_sizeEtikette.cy}),
      geometrie(z1));
  ASSERT_EQ(format->m_Vorlagen.size(), 1u);
  const CLayout* layout = format->m_Vorlagen[0]->m_pLayout;
  ASSERT_EQ(store.layouts.size(), 2u);
  EXPECT_EQ(store.layouts[1], layout);
  EXPECT_EQ(layout->m_strName, "Muster Z-1 (2)");
  EXPECT_EQ(format->m_Vorlagen[0]->m_strName, "Muster Z-1 (2)");
  EXPECT_TRUE(layout->m_Objekte.empty());
  EXPECT_EQ(FindKatalogFormat(store.formats, z1), format);
  EXPECT_EQ(KatalogPapier(katalog, *format), QSizeF(2100, 2970));
  EXPECT_EQ(KatalogPapier(katalog, *store.formats[0]), QSizeF());

  // The store takes it like any format, byte for byte.
  const QByteArray bytes = StoreBytes(store);
  CStoreContent again;
  ReadStoreBytes(bytes, again);
  EXPECT_EQ(StoreBytes(again), bytes);
}

// The catalogue as Debian ships it: every file reads, every rectangular sheet
// in one grid converts, and known sheets have their makers' geometry.
TEST(Katalog, TheShippedCatalogueReadsWhole) {
  const QString folder = CKatalog::Folder();
  if (folder.isEmpty()) GTEST_SKIP() << "no label sheet catalogue installed (glabels-data)";
  CKatalog katalog;
  ASSERT_TRUE(katalog.Load(folder));
  EXPECT_EQ(katalog.Problems(), QStringList());
  EXPECT_GT(katalog.Boegen().size(), 1000u);
  // Sheets whose labels lie in blocks or apart are few.
  EXPECT_LT(katalog.Unregelmaessig().size(), 40);

  struct Case {
    const char* hersteller;
    const char* teil;
    Geometrie geometrie;
    QSizeF papier;
  };
  const std::vector<Case> cases = {
      // 3 x 8 of 70 x 37 mm, in millimetres.
      {"Zweckform", "3474", {3, 8, 0, 0, 700, 370, 700, 370}, QSizeF(2100, 2970)},
      // Inches on US Letter, an equivalent of Avery 5160.
      {"Avery", "5260", {3, 10, 40, 127, 706, 254, 667, 254}, QSizeF(2159, 2794)},
      // Points without a unit: 147.4016 is 52 mm.
      {"Zweckform", "3651", {4, 10, 10, 10, 520, 295, 520, 295}, QSizeF(2100, 2970)},
      // One column in points: its pitch is the label's width.
      {"Zweckform", "4760", {1, 7, 90, 154, 1920, 380, 1920, 380}, QSizeF(2100, 2970)},
      // Two layouts of one column side by side make two columns.
      {"Staples", "EU BC Supreme", {2, 5, 150, 100, 950, 550, 850, 550}, QSizeF(2100, 2970)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.teil);
    const CKatalogBogen* b = katalog.Find(QString::fromUtf8(c.hersteller), QString::fromUtf8(c.teil));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(geometrie(*b), c.geometrie);
    EXPECT_EQ(b->m_Papier, c.papier);
  }
  EXPECT_EQ(teile(katalog.Search(QStringLiteral("Zweckform 3474"))),
            QStringList{QStringLiteral("Zweckform 3474")});
}

TEST(Katalog, DamagedBytesAreReportedNotTaken) {
  // Cut in the middle of a template, and a file of zeros.
  for (const QByteArray& bytes :
       {QByteArray("<Glabels-templates><Template brand=\"A\" part=\"1\"><Label-rectangle width=\"1mm\" "),
        QByteArray(4096, '\0')}) {
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    std::vector<CKatalogVorlage> vorlagen;
    QString fehler;
    EXPECT_FALSE(ReadKatalogDatei(buffer, vorlagen, fehler));
    EXPECT_TRUE(fehler.startsWith(QStringLiteral("Zeile "))) << fehler.toStdString();
    EXPECT_TRUE(vorlagen.empty());
  }
}
