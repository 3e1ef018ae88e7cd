// tavik sheets and tavik add-sheet on the test catalogue, and a sheet of the
// shipped catalogue added and printed from a later start place onto its
// maker's page: the labels found at the catalogue's places, their EAN-13
// read back by a barcode reader.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "TavikProcess.h"

using namespace label;

namespace {

// The data folders hold `folder`'s catalogue (none for an empty folder).
class Katalog {
 public:
  // Points the XDG data folders at a chosen catalogue for the span of a test, then checks sheets
  // and add-sheet against it and runs a full print from an installed catalogue. Katalog sets
  // XDG_DATA_HOME to an empty temporary folder and XDG_DATA_DIRS to the given folder, and unsets
  // both when destroyed. add-sheet writes a format and a layout into Tavik.cfg under --app-path.
  // The print test then edits that store and a stack through to-json and from-json, prints a PDF,
  // rasterises it at 0.1 mm per pixel and probes pixels at the catalogue's places.
  explicit Katalog(const QString& folder) {
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_empty.path()));
    qputenv("XDG_DATA_DIRS", QFile::encodeName(folder.isEmpty() ? m_empty.path() : folder));
  }
  // The variables are unset, not restored, so they stay unset for anything that runs later in the
  // same process.
  ~Katalog() {
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("XDG_DATA_DIRS");
  }

 private:
  // A member, so it is built before the constructor body puts its path into the environment, and
  // removed only after the destructor body has unset the variables.
  QTemporaryDir m_empty;
};

// The test catalogue, with the makers Beispiel and Muster and the sheets listed in the first test.
const QString kBeispiel = QStringLiteral(TEST_FIXTURES_DIR "/label/katalog");

}  // namespace

TEST(TavikSheets, ListsTheSheetsThatBecomeFormatsAndFindsThemByEveryWord) {
  const Katalog katalog(kBeispiel);
  const Outcome all = runInProcess({QStringLiteral("sheets")});
  EXPECT_EQ(all.exitCode, 0) << all.err.toStdString();
  // One line per sheet: maker, part, description, columns x rows, and label size in mm with a
  // decimal point. The round Muster sheet that add-sheet refuses later does not appear.
  EXPECT_EQ(all.out.toStdString(),
            "Beispiel\t10\tVisitenkarten\t2 x 4\t50.8 x 25.4 mm\n"
            "Muster\tRolle\tEinzeln\t1 x 1\t100 x 150 mm\n"
            "Muster\tZ-1\tZentimeter\t3 x 8\t70 x 37.1 mm\n"
            "Muster\tZ-2\tGleicher Bogen\t3 x 8\t70 x 37.1 mm\n");
  const Outcome found =
      runInProcess({QStringLiteral("sheets"), QStringLiteral("--search"), QStringLiteral("z- muster")});
  EXPECT_EQ(found.exitCode, 0);
  EXPECT_EQ(found.out.count('\n'), 2);
  const Outcome none =
      runInProcess({QStringLiteral("sheets"), QStringLiteral("--search"), QStringLiteral("3490")});
  // No match is not an error: exit 0 and empty output.
  EXPECT_EQ(none.exitCode, 0);
  EXPECT_TRUE(none.out.isEmpty());
  for (const QStringList& wrong : {QStringList{QStringLiteral("sheets"), QStringLiteral("--search")},
                                   QStringList{QStringLiteral("sheets"), QStringLiteral("Muster")}})
    EXPECT_EQ(runInProcess(wrong).exitCode, 2) << wrong.join(' ').toStdString();
}

TEST(TavikSheets, WithoutTheCatalogueItSaysWhatIsMissing) {
  // With an empty folder, both XDG variables point at the same empty temporary folder.
  const Katalog katalog{QString()};
  QTemporaryDir tmp;
  for (const QStringList& args :
       {QStringList{QStringLiteral("sheets")},
        QStringList{QStringLiteral("add-sheet"), QStringLiteral("Muster"), QStringLiteral("Z-1"),
                    QStringLiteral("--app-path"), tmp.path()}}) {
    const Outcome outcome = runInProcess(args);
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_TRUE(outcome.err.contains(QStringLiteral("no catalogue of label sheets found")))
        << outcome.err.toStdString();
  }
  // The failed add-sheet must not have created a store.
  EXPECT_FALSE(QFile::exists(tmp.filePath(QStringLiteral("Tavik.cfg"))));
}

TEST(TavikAddSheet, AddsTheSheetOnceAndRefusesAPartTheCatalogueLacks) {
  const Katalog katalog(kBeispiel);
  QTemporaryDir tmp;
  const QString store = tmp.filePath(QStringLiteral("Tavik.cfg"));
  const auto addSheet = [&](const char* maker, const char* part) {
    return runInProcess({QStringLiteral("add-sheet"), QString::fromUtf8(maker), QString::fromUtf8(part),
                         QStringLiteral("--app-path"), tmp.path()});
  };

  // A new store; letter case aside.
  const Outcome added = addSheet("muster", "z-1");
  EXPECT_EQ(added.exitCode, 0) << added.err.toStdString();
  EXPECT_EQ(added.out.toStdString(), "0\tMuster\tZ-1 (70 x 37,1 mm)\n");
  const QJsonObject json =
      QJsonDocument::fromJson(runInProcess({QStringLiteral("to-json"), store}).out).object();
  const QJsonObject format = json[QStringLiteral("formats")].toArray()[0].toObject();
  EXPECT_EQ(format[QStringLiteral("m_strGruppe")].toString(), QStringLiteral("Muster"));
  // The pitch is in tenths of a millimetre, so 37.1 mm is stored as 371.
  EXPECT_EQ(format[QStringLiteral("m_nPitchY")].toInt(), 371);
  // The template and the layout are both named maker plus part.
  EXPECT_EQ(
      format[QStringLiteral("m_Vorlagen")].toArray()[0].toObject()[QStringLiteral("m_strName")].toString(),
      QStringLiteral("Muster Z-1"));
  EXPECT_EQ(json[QStringLiteral("layouts")].toArray()[0].toObject()[QStringLiteral("m_strName")].toString(),
            QStringLiteral("Muster Z-1"));

  // The store's bytes are kept so the test can show that the repeat and both refusals leave the
  // file as it was.
  const QByteArray bytes = fileBytes(store);
  const Outcome again = addSheet("Muster", "Z-1");
  EXPECT_EQ(again.exitCode, 0);
  EXPECT_EQ(again.out.toStdString(), "0\tMuster\tZ-1 (70 x 37,1 mm)\n");
  // Adding the same sheet again succeeds: it prints the same line plus a warning and adds no
  // second format.
  EXPECT_TRUE(again.err.contains(QStringLiteral("holds this sheet already; nothing added")));

  const Outcome missing = addSheet("Muster", "3490");
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_TRUE(missing.err.contains(QStringLiteral("the catalogue has no sheet Muster 3490")))
      << missing.err.toStdString();
  // Round labels are not in the list.
  EXPECT_EQ(addSheet("Muster", "Rund").exitCode, 1);
  // Still byte for byte equal after the repeat and both refusals.
  EXPECT_EQ(fileBytes(store), bytes);

  // A second sheet lands in its maker's group with the next number.
  const Outcome second = addSheet("Beispiel", "10");
  // Number 1 follows Muster's 0; the size, 50.8 x 25.4 mm, is printed with decimal commas.
  EXPECT_EQ(second.out.toStdString(), "1\tBeispiel\t10 (50,8 x 25,4 mm)\n");

  for (const QStringList& wrong :
       {QStringList{QStringLiteral("add-sheet"), QStringLiteral("Muster"), QStringLiteral("Z-1")},
        QStringList{QStringLiteral("add-sheet"), QStringLiteral("Muster"), QStringLiteral("--app-path"),
                    tmp.path()},
        QStringList{QStringLiteral("add-sheet"), QStringLiteral("Muster"), QStringLiteral("Z-1"),
                    QStringLiteral("--app-path")}})
    EXPECT_EQ(runInProcess(wrong).exitCode, 2) << wrong.join(' ').toStdString();
  // After all the refusals, the store still accepts the sheet it already holds.
  EXPECT_EQ(addSheet("Muster", "Z-1").exitCode, 0);
  // An --app-path folder that does not exist is a failure (exit 1), not a usage error.
  EXPECT_EQ(runInProcess({QStringLiteral("add-sheet"), QStringLiteral("Muster"), QStringLiteral("Z-1"),
                          QStringLiteral("--app-path"), tmp.filePath(QStringLiteral("fehlt"))})
                .exitCode,
            1);
}

// Avery 5160 from the shipped catalogue: 3 x 10 labels of 2.625 x 1 inch on
// US Letter, printed from place 5 on with an EAN-13 each; one pixel of the
// page is 0.1 mm.
TEST(TavikAddSheet, PrintedLabelsLieAtTheCataloguesPlacesFromTheStartPlaceOn) {
  // Skipped rather than failed when the installed catalogue file is absent.
  if (!QFileInfo::exists(QStringLiteral("/usr/share/libglabels-3.0/templates/avery-us-templates.xml")))
    GTEST_SKIP() << "the catalogue of label sheets (glabels-data) is not installed";
  // /usr/share becomes the data folder, so the installed catalogue is used.
  const Katalog katalog(QStringLiteral("/usr/share"));
  QTemporaryDir tmp;
  const Outcome added = tavik({QStringLiteral("add-sheet"), QStringLiteral("Avery"), QStringLiteral("5160"),
                               QStringLiteral("--app-path"), tmp.path()});
  ASSERT_EQ(added.exitCode, 0) << added.err.toStdString();
  // 2.625 x 1 inch is 66.675 x 25.4 mm, printed rounded as 66,7.
  ASSERT_EQ(added.out, QByteArray("0\tAvery\t5160 (66,7 x 25,4 mm)\n"));

  // A black strip at the left of each label, and the article's EAN-13 beside it.
  QDir(tmp.path()).mkdir(QStringLiteral("symbols"));
  // A small all-black bitmap, saved where the store's symbols map will name it Schwarz.
  QImage black(8, 8, QImage::Format_RGB32);
  black.fill(Qt::black);
  ASSERT_TRUE(black.save(tmp.filePath(QStringLiteral("symbols/schwarz.bmp"))));
  const QString store = tmp.filePath(QStringLiteral("Tavik.cfg"));
  // The store is edited as JSON: its symbols map gains the name Schwarz for schwarz.bmp, which
  // lies in the symbols folder under --app-path.
  QJsonObject storeJson = QJsonDocument::fromJson(tavik({QStringLiteral("to-json"), store}).out).object();
  storeJson[QStringLiteral("symbols")] = QJsonObject{{QStringLiteral("Schwarz"), QStringLiteral("schwarz.bmp")}};
  const QJsonObject symbol{{QStringLiteral("m_rect"), QJsonArray{0, 0, 100, 1000}},
                           {QStringLiteral("m_bAuto"), 0},
                           {QStringLiteral("m_bSuchfeld"), 0},
                           {QStringLiteral("m_strDBLink"), QString()},
                           {QStringLiteral("m_strSymbol"), QStringLiteral("Schwarz")}};
  const QJsonObject cf{{QStringLiteral("cbSize"), 60},     {QStringLiteral("dwMask"), 0},
                       {QStringLiteral("dwEffects"), 0},   {QStringLiteral("yHeight"), 0},
                       {QStringLiteral("yOffset"), 0},     {QStringLiteral("crTextColor"), 0},
                       {QStringLiteral("bCharSet"), 1},    {QStringLiteral("bPitchAndFamily"), 0},
                       {QStringLiteral("szFaceName"), QStringLiteral("Arial")}};
  // Builds one label entry with the given count: the black symbol plus a single barcode field that
  // holds the digits and is marked as the search field.
  const auto label = [&](int count, const char* digits) {
    const QJsonObject barcode{{QStringLiteral("m_nKind"), 4},
                              {QStringLiteral("m_nAlign"), 1},
                              {QStringLiteral("m_crColor"), 0},
                              {QStringLiteral("m_rect"), QJsonArray{150, 100, 950, 900}},
                              {QStringLiteral("m_strText"), QString::fromLatin1(digits)},
                              {QStringLiteral("m_strStandardText"), QStringLiteral("Strichcode")},
                              {QStringLiteral("m_strDBLink"), QString()},
                              {QStringLiteral("m_bSuchfeld"), 1},
                              {QStringLiteral("m_bAuto"), 0},
                              {QStringLiteral("m_nSchriftgroesse"), 100},
                              {QStringLiteral("m_cf"), cf},
                              {QStringLiteral("m_nStrichcode"), 0}};
    return QJsonObject{{QStringLiteral("m_nAnzahl"), count},
                       {QStringLiteral("m_nStatus"), 0},
                       {QStringLiteral("m_Symbole"), QJsonArray{symbol}},
                       {QStringLiteral("m_Texte"), QJsonArray{barcode}}};
  };
  // 24 labels with the right check digit, one with a wrong one.
  const QJsonObject stackJson{{QStringLiteral("formatId"), 0},
                              {QStringLiteral("template"), QStringLiteral("Avery 5160")},
                              {QStringLiteral("current"), 1},
                              {QStringLiteral("labels"),
                               QJsonArray{label(24, "4006381333931"), label(1, "4006381333932")}}};
  const QString stack = tmp.filePath(QStringLiteral("Adressen.et2"));
  // One scratch file, x.json, is reused: first the store is written back through from-json, then
  // the stack.
  for (const auto& [json, out] : {std::pair(storeJson, store), std::pair(stackJson, stack)}) {
    const QString path = tmp.filePath(QStringLiteral("x.json"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(json).toJson());
    file.close();
    const Outcome written = tavik({QStringLiteral("from-json"), path, out});
    ASSERT_EQ(written.exitCode, 0) << written.err.toStdString();
  }

  const QString pdf = tmp.filePath(QStringLiteral("etiketten.pdf"));
  const Outcome printed =
      tavik({QStringLiteral("print"), stack, QStringLiteral("--pdf"), pdf, QStringLiteral("--start"),
             QStringLiteral("5"), QStringLiteral("--app-path"), tmp.path()});
  ASSERT_EQ(printed.exitCode, 0) << printed.err.toStdString();
  EXPECT_FALSE(printed.err.contains(QStringLiteral("Papierformat des Drucker"))) << printed.err.toStdString();
  // The wrong check digit is reported under the label's entry number, 2. The run still succeeds
  // and that label still prints.
  EXPECT_TRUE(printed.err.contains(QStringLiteral(
      "tavik: Etikette 2: Strichcode ungültig: 4006381333932 (Prüfziffer 2 falsch, richtig ist 1)")))
      << printed.err.toStdString();
  const QString prefix = tmp.filePath(QStringLiteral("seite"));
  // At 254 dpi one pixel is 0.1 mm; -singlefile writes only the first page, as prefix.png.
  ASSERT_EQ(QProcess::execute(QStringLiteral("pdftoppm"),
                              {QStringLiteral("-r"), QStringLiteral("254"), QStringLiteral("-singlefile"),
                               QStringLiteral("-png"), pdf, prefix}),
            0);
  const QImage page(prefix + QStringLiteral(".png"));
  // US Letter, 215.9 x 279.4 mm.
  EXPECT_NEAR(page.width(), 2159, 1);
  EXPECT_NEAR(page.height(), 2794, 1);
  // A pixel counts as dark when its gray value is below 128.
  const auto dark = [&page](int x, int y) { return qGray(page.pixel(x, y)) < 128; };
  // x0 0.15625in, y0 0.5in, dx 2.78125in, dy 1in, labels 2.625 x 1 inch, in tenths of a millimetre.
  for (int row = 1; row <= 10; ++row) {
    for (int column = 1; column <= 3; ++column) {
      // Places run along a row first, so place 5 is row 2, column 2.
      const int place = (row - 1) * 3 + column;
      SCOPED_TRACE(testing::Message() << "place " << place);
      // Pixel origin of the place: x0 0.15625 in is 3.97 mm, rounded to 40; the column step of
      // 2.78125 in is 70.64 mm, so 706; y0 is 127 and the row step is 254. Place 5 starts at 746,
      // 381.
      const int x = 40 + (column - 1) * 706, y = 127 + (row - 1) * 254;
      // Places 1 to 4 are gone from the sheet; 25 labels fill places 5 to 29.
      const bool filled = place >= 5 && place <= 29;
      // These probes lie near the top-left and bottom-left of the label, where the strip is drawn,
      // so they are dark exactly on filled places.
      EXPECT_EQ(dark(x + 3, y + 3), filled);
      EXPECT_EQ(dark(x + 62, y + 250), filled);
      EXPECT_FALSE(dark(x - 4, y + 120));    // the margin or the gap to the left
      EXPECT_FALSE(dark(x + 663, y + 250));  // beside the barcode
      // The label is 667 px wide, so x+671 lies in the 39 px gap before the next column.
      EXPECT_FALSE(dark(x + 671, y + 120));  // the gap to the right
    }
  }
  // The barcodes read back, place by place (zbar reports a symbol that one
  // image holds several times once): the 24 right ones, not the wrong one.
  if (!QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty()) {
    QStringList crops;
    for (int place = 5; place <= 29; ++place) {
      // Same origin, computed from the place alone. Place 29 gives column 28 % 3 = 1 and row 28 /
      // 3 = 9, so x 746 and y 2413.
      const int x = 40 + (place - 1) % 3 * 706, y = 127 + (place - 1) / 3 * 254;
      crops << tmp.filePath(QStringLiteral("platz%1.png").arg(place));
      // Crops one label, 666 x 254 px, so each barcode is read from its own image.
      ASSERT_TRUE(page.copy(x, y, 666, 254).save(crops.back()));
    }
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), QStringList{QStringLiteral("-q")} + crops);
    // Allows up to 60 s for zbarimg to read all 25 images.
    ASSERT_TRUE(zbar.waitForFinished(60000));
    const QStringList read = QString::fromUtf8(zbar.readAllStandardOutput()).trimmed().split('\n');
    // In quiet mode each symbol read gives one line. The 24 good labels give 24 equal lines; the
    // label with the bad check digit gives none.
    EXPECT_EQ(read, QStringList(24, QStringLiteral("EAN-13:4006381333931")));
  }

  const Outcome beyond =
      tavik({QStringLiteral("print"), stack, QStringLiteral("--pdf"), pdf, QStringLiteral("--start"),
             QStringLiteral("31"), QStringLiteral("--app-path"), tmp.path()});
  // Start place 31 lies beyond the 30 places on a sheet, so it is a usage error.
  EXPECT_EQ(beyond.exitCode, 2);
  EXPECT_TRUE(beyond.err.contains(QStringLiteral("--start must be a whole number from 1 to 30")))
      << beyond.err.toStdString();
}
