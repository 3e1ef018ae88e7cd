// Start-up settings, the values written at exit, the Euro factor's text and
// the symbol cache.

#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include "AppFixture.h"

using namespace label;

namespace {

using SettingsTest = AppFixture;

// A plain CTavikSorviaApp rather than the fixture's app, so it starts with no paths. StartUp then
// keeps every zero default and the 640 by 480 window. Its one message is the prompt to import an
// ini file.
TEST_F(SettingsTest, FirstStartWithoutSettingsKeepsTheDefaults) {
  CTavikSorviaApp fresh;  // no paths from the fixture
  fresh.StartUp();
  EXPECT_EQ(fresh.m_strAppPath, "");
  EXPECT_EQ(fresh.m_strSavePath, "");
  EXPECT_EQ(fresh.m_fEuroFactor, 0.0f);
  // Adding the three flags checks in one expectation that all of them stayed 0.
  EXPECT_EQ(fresh.m_bAutoSave + fresh.m_bColorBkGd + fresh.m_bODBC, 0);
  EXPECT_EQ(fresh.WindowRect(), (CRect{0, 0, 640, 480}));
  // With an empty app path the store path is only the bare file name.
  EXPECT_EQ(fresh.StorePath(), QStringLiteral("Tavik.cfg"));
  EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Datei konnte nicht geladen werden,\n importieren sie eine Tavik.ini")});
  EXPECT_FALSE(fresh.g_bUebernehmen);
}

// Each case writes new machine-wide settings and reloads them into the fixture's app. AutoSave is
// 1 only for exactly "TRUE", and a trailing blank gives 0. ODBC is 1 only for exactly "yes". The
// Euro factor is read as a number prefix: "1,95583" gives 1.0, "abc" gives 0, and " 2.5e1xyz"
// gives 25.
TEST_F(SettingsTest, MachineWideValuesAreReadExactly) {
  struct Case {
    const char* autoSave;
    const char* odbc;
    const char* euro;
    int32_t wantAutoSave, wantOdbc;
    float wantEuro;
  };
  const Case cases[] = {
      {"TRUE", "yes", "1.95583", 1, 1, 1.95583f},
      {"true", "Yes", "1,95583", 0, 0, 1.0f},  // case matters; a comma ends the number
      {"FALSE", "no", "abc", 0, 0, 0.0f},
      {"TRUE ", "yes", " 2.5e1xyz", 0, 1, 25.0f},
  };
  for (const Case& c : cases) {
    // ColorBkGd and both paths are the same in every case, so the checks on them show that the
    // varying keys do not disturb the other values.
    writeMachineSettings({{"Path/AppPath", "/opt/tavik/"},
                          {"Path/SymbolPath", "/opt/tavik/symbole/"},
                          {"Settings/AutoSave", c.autoSave},
                          {"Settings/ColorBkGd", "TRUE"},
                          {"Settings/ODBC", c.odbc},
                          {"Settings/EuroFactor", c.euro}});
    app->LoadSettings();
    EXPECT_EQ(app->m_bAutoSave, c.wantAutoSave) << c.autoSave;
    EXPECT_EQ(app->m_bODBC, c.wantOdbc) << c.odbc;
    EXPECT_FLOAT_EQ(app->m_fEuroFactor, c.wantEuro) << c.euro;
    EXPECT_EQ(app->m_bColorBkGd, 1);
    EXPECT_EQ(app->m_strAppPath, "/opt/tavik/");
    EXPECT_EQ(app->m_strSymbolPath, "/opt/tavik/symbole/");
  }
}

// A hand-written settings file: unquoted commas, values QSettings would
// otherwise read as lists.
TEST_F(SettingsTest, HandWrittenSettingsFileIsReadAsText) {
  // This QSettings uses the same scope and names as the app's machine-wide settings. It is used
  // only to learn that file's path, which is then overwritten byte by byte.
  QSettings probe(QSettings::SystemScope, QStringLiteral("DORX"), QStringLiteral("Tavik Sorvia"));
  const QString path = probe.fileName();
  // The settings folder may not exist yet, and the open below would fail without it.
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // The bytes are written raw, so the commas stay unquoted, unlike values written through
  // QSettings.
  f.write("[Path]\nSymbolPath=/daten/symbole, neu/\n[Settings]\nEuroFactor=1,95583\nAutoSave=TRUE\n");
  f.close();
  app->LoadSettings();
  // QSettings drops the blank after an unquoted comma; quoted values keep it.
  EXPECT_EQ(app->m_strSymbolPath, "/daten/symbole,neu/");
  // Reading stops at the comma, so "1,95583" becomes 1.0 here as it does in the machine-wide
  // cases.
  EXPECT_FLOAT_EQ(app->m_fEuroFactor, 1.0f);
  EXPECT_EQ(app->m_bAutoSave, 1);
}

// The expected texts keep seven significant digits, drop trailing zeros but keep the point ("2."),
// and use three-digit exponents once needed. For example, 12345678 gives "1.234568e+007".
TEST(EuroFactorTest, TextHasSevenSignificantDigits) {
  const std::pair<float, const char*> cases[] = {
      {1.95583f, "1.95583"}, {2.0f, "2."},   {0.0f, "0."}, {0.5f, "0.5"},
      {1e10f, "1.e+010"},    {12345678.0f, "1.234568e+007"}, {-1.5f, "-1.5"}, {0.0001f, "0.0001"},
  };
  for (const auto& [value, text] : cases) {
    EXPECT_EQ(FormatEuroFactor(value), text);
    // ParseEuroFactor must agree with std::stof on every formatted text, so formatting and parsing
    // round-trip.
    EXPECT_FLOAT_EQ(ParseEuroFactor(text), std::stof(text)) << text;
  }
}

// SaveConfiguration writes machine-wide values only into a settings file that already exists.
TEST_F(SettingsTest, SaveWritesOnlyIntoExistingSettingsAndNeverOdbc) {
  app->m_fEuroFactor = 1.95583f;
  app->m_bAutoSave = 1;
  app->m_bODBC = 1;
  // No settings file: nothing is created.
  app->SaveConfiguration();
  // The probe only locates the machine-wide file, to show that the first save did not create it.
  QSettings probe(QSettings::SystemScope, QStringLiteral("DORX"), QStringLiteral("Tavik Sorvia"));
  EXPECT_FALSE(QFile::exists(probe.fileName()));

  // With only the "Settings" group, the paths are not written.
  const QString file = writeMachineSettings({{"Settings/ODBC", "no"}});
  // The second save finds the file. It writes EuroFactor as formatted text and the flags as
  // TRUE/FALSE. It leaves ODBC at "no" although m_bODBC is 1, and adds no Path keys.
  app->SaveConfiguration();
  QSettings s(file, QSettings::IniFormat);
  EXPECT_EQ(s.value(QStringLiteral("Settings/EuroFactor")).toString(), QStringLiteral("1.95583"));
  EXPECT_EQ(s.value(QStringLiteral("Settings/AutoSave")).toString(), QStringLiteral("TRUE"));
  EXPECT_EQ(s.value(QStringLiteral("Settings/ColorBkGd")).toString(), QStringLiteral("FALSE"));
  EXPECT_EQ(s.value(QStringLiteral("Settings/ODBC")).toString(), QStringLiteral("no"));
  EXPECT_FALSE(s.contains(QStringLiteral("Path/AppPath")));
}

// ChooseStartFormat matches the user value "Format" by exact, case-sensitive name. It then looks
// for "Layout" among that format's templates. A missing layout leaves m_pAktLayout null, and no
// format means no layout either.
TEST_F(SettingsTest, StartFormatAndLayoutComeFromTheUserValues) {
  buildModel();
  CLayout* second = makeLayout("Zweites");
  // The second layout joins the app's list, and a template in the first format points at it, so
  // "Zweites" can be reached through that format.
  app->m_pLayouts.push_back(second);
  app->m_pFormate[0]->m_Vorlagen.push_back(makeTemplate("Andere", second));
  struct Case {
    const char* format;
    const char* layout;
    bool wantFormat;
    CLayout* wantLayout;
  };
  const Case cases[] = {{"Zweckform 3474", "Zweites", true, second},
                        {"Zweckform 3474", "Fehlt", true, nullptr},
                        {"zweckform 3474", "Zweites", false, nullptr}};
  for (const Case& c : cases) {
    setUserValue("Format", QString::fromUtf8(c.format));
    setUserValue("Layout", QString::fromUtf8(c.layout));
    app->ChooseStartFormat();
    EXPECT_EQ(app->m_pAktFormat != nullptr, c.wantFormat) << c.format;
    EXPECT_EQ(app->m_pAktLayout, c.wantLayout) << c.layout;
  }
}

// ExitInstance stores the current format's name and "UseChanges" from g_bUebernehmen. With no
// current layout it leaves "Layout" as it was. Afterwards both model lists are empty.
TEST_F(SettingsTest, ExitWritesFormatLayoutAndUseChanges) {
  buildModel();
  setUserValue("Layout", QStringLiteral("alt"));
  app->m_pAktFormat = app->m_pFormate[0];
  app->g_bUebernehmen = true;
  app->ExitInstance();
  EXPECT_EQ(userValue("Format").toString(), QStringLiteral("Zweckform 3474"));
  EXPECT_EQ(userValue("Layout").toString(), QStringLiteral("alt"));  // no layout: left alone
  EXPECT_EQ(userValue("UseChanges").toString(), QStringLiteral("TRUE"));
  EXPECT_TRUE(app->m_pFormate.empty());
  EXPECT_TRUE(app->m_pLayouts.empty());
}

// AcquireSymbol hands out one shared picture per name and counts each acquisition. ReleaseSymbol
// counts down and drops the entry at zero.
TEST_F(SettingsTest, SymbolCacheSharesOnePicturePerSymbol) {
  CPictureItem* a = app->AcquireSymbol("Apfel", nullptr);
  ASSERT_NE(a, nullptr);
  // The second acquisition returns the same pointer, which raises the count to 2.
  EXPECT_EQ(app->AcquireSymbol("Apfel", nullptr), a);
  EXPECT_EQ(cacheCount("Apfel"), 2);
  // 40 x 20 pixels at 100 dots per inch: 10.16 mm x 5.08 mm.
  EXPECT_EQ(a->NaturalSize(), QSize(1016, 508));
  app->ReleaseSymbol("Apfel");
  EXPECT_EQ(cacheCount("Apfel"), 1);
  app->ReleaseSymbol("Apfel");
  EXPECT_EQ(app->m_mapSymbolCache.count("Apfel"), 0u);
  // Releasing a name that is not cached changes nothing and shows no message.
  app->ReleaseSymbol("Unbekannt");  // ignored
  EXPECT_TRUE(messages.texts().isEmpty());
}

// Three failures, each giving a null result, exactly one message and an empty cache. They are a
// mapped symbol whose file is missing, a name with no mapping, and "kein Symbol" whose leer.bmp is
// missing from the symbol path.
TEST_F(SettingsTest, SymbolCacheFailuresAreReported) {
  // `dir` only builds the expected message for the missing file.
  const QString dir = QStringLiteral(TEST_FIXTURES_DIR "/label/symbols/");
  struct Case {
    std::string symbolPath;
    const char* name;
    QString message;
  };
  const Case cases[] = {
      {TEST_FIXTURES_DIR "/label/symbols/", "Fehlt", QStringLiteral("Datei nicht gefunden!\n") + dir + "fehlt.bmp"},
      {TEST_FIXTURES_DIR "/label/symbols/", "Birne",
       QStringLiteral("Das Symbol\nBirne\nist nicht definiert,\nfügen Sie es in Einstellungen->Symbole hinzu")},
      {"/nirgends/", "kein Symbol", QStringLiteral("Standart-Datei nicht gefunden!\n/nirgends/leer.bmp")},
  };
  for (const Case& c : cases) {
    messages.clear();
    // The symbol path changes per case, so the last case looks in a folder that does not exist.
    app->m_strSymbolPath = c.symbolPath;
    EXPECT_EQ(app->AcquireSymbol(c.name, nullptr), nullptr) << c.name;
    EXPECT_EQ(messages.texts(), QStringList{c.message});
    EXPECT_TRUE(app->m_mapSymbolCache.empty());
  }
}

// The map entry under "kein Symbol" is set to apfel.bmp, yet the picture still comes from
// leer.bmp, so that name is not looked up in the map.
TEST_F(SettingsTest, KeinSymbolAlwaysShowsLeerBmp) {
  app->m_mapSymbole["kein Symbol"] = "apfel.bmp";
  CPictureItem* item = app->AcquireSymbol(kKeinSymbol, nullptr);
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->Path().endsWith(QStringLiteral("/leer.bmp")));
  // The release balances the acquisition, so the cache ends empty.
  app->ReleaseSymbol(kKeinSymbol);
}

// Draw scales the picture into the given rectangle. The pixel at (10,10) inside it is red, while
// (2,2) outside it keeps the white fill.
TEST_F(SettingsTest, PictureItemDrawsIntoItsRectangle) {
  CPictureItem* item = app->AcquireSymbol("Apfel", nullptr);
  ASSERT_NE(item, nullptr);
  QImage canvas(20, 20, QImage::Format_RGB32);
  canvas.fill(Qt::white);
  {
    // The painter lives in its own block so that painting ends before the pixels are read.
    QPainter p(&canvas);
    item->Draw(p, QRectF(5, 5, 10, 10));
  }
  EXPECT_EQ(canvas.pixel(10, 10), qRgb(255, 0, 0));
  EXPECT_EQ(canvas.pixel(2, 2), qRgb(255, 255, 255));
  app->ReleaseSymbol("Apfel");
}

}  // namespace
