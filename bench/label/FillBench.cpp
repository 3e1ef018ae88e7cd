// "Mit Datenbank Verbinden" from an SQLite table of 100 000 articles with four
// bound fields (three texts, one symbol), through the real SQLite ODBC
// driver: `tavik fill` (start-up, fill, safe save) and the window's fill
// (only the label shown gets edit controls). Goals: tavik fill at least
// 50 000 labels/s; the window's fill within twice tavik's time. Reports
// labels/s and the peak memory the operation added.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <memory>
#include <sstream>

#include "DocTemplate.h"
#include "MainFrm.h"
#include "ModelTestUtil.h"
#include "OffscreenApplication.h"
#include "PeakMeter.h"
#include "PropertyBars.h"
#include "TavikCommand.h"
#include "TavikSorvia.h"
#include "TavikSorviaDoc.h"
#include "Text.h"

using namespace label;

namespace {

constexpr int kRows = 100000;

// A layout field bound to a column of the article table.
CTavikObj* bound(CTavikObj* field, const std::string& column) {
  field->m_strDBLink = "ODBC;DSN=TavikBench;\n[artikel]\n[" + column + "]";
  return field;
}

// The article database, its data source, and a configuration store whose
// only template is bound to it, in a temporary folder.
struct World {
  QTemporaryDir tmp;
  std::unique_ptr<CTavikSorviaApp> app;

  World() {
    for (auto format : {QSettings::NativeFormat, QSettings::IniFormat}) {
      QSettings::setPath(format, QSettings::SystemScope, tmp.filePath(QStringLiteral("system")));
      QSettings::setPath(format, QSettings::UserScope, tmp.filePath(QStringLiteral("user")));
    }
    QProcess shell;
    shell.start(QStringLiteral("sqlite3"), {tmp.filePath(QStringLiteral("artikel.db"))});
    shell.waitForStarted();
    shell.write(QStringLiteral("CREATE TABLE artikel (name TEXT, inhalt TEXT, preis TEXT, symbol TEXT);"
                               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                               " INSERT INTO artikel SELECT 'Bergkäse Nr. ' || i, (i % 1000) || ' g',"
                               " printf('%d,%02d DM', i % 50, i % 100), CASE WHEN i % 3 = 0 THEN '' ELSE 'Bio' END"
                               " FROM n;")
                    .arg(kRows)
                    .toUtf8());
    shell.closeWriteChannel();
    shell.waitForFinished(-1);
    QFile ini(tmp.filePath(QStringLiteral("odbc.ini")));
    ini.open(QIODevice::WriteOnly);
    ini.write("[TavikBench]\nDriver=SQLite3\nDatabase=" + tmp.filePath(QStringLiteral("artikel.db")).toUtf8() + "\n");
    ini.close();
    qputenv("ODBCINI", ini.fileName().toUtf8());

    app = std::make_unique<CTavikSorviaApp>();
    app->m_strAppPath = fromQString(tmp.path()) + '/';
    QDir(tmp.path()).mkdir(QStringLiteral("symbols"));
    for (const char* picture : {"bio.bmp", "leer.bmp"})
      QFile::copy(QStringLiteral(DEMO_SYMBOLS) + picture, tmp.filePath(QStringLiteral("symbols/")) + picture);
    app->m_strSymbolPath = app->m_strAppPath + "symbols/";
    app->m_mapSymbole = {{"Bio", "bio.bmp"}};
    CLayout* layout = addStandardFormat(app->m_pFormate, app->m_pLayouts);
    layout->m_Objekte = {bound(makeTextField("Artikel", {50, 50, 600, 250}), "name"),
                         bound(makeTextField("Inhalt", {50, 300, 600, 450}), "inhalt"),
                         bound(makeTextField("Preis", {50, 500, 600, 750}, FIELD_PRICE_DM), "preis"),
                         bound(makeSymbolField("Bio", {650, 100, 950, 500}), "symbol")};
    app->m_pAktFormat = app->m_pFormate.front();
    app->m_pAktLayout = layout;
    app->m_bODBC = 1;
    app->SaveConfiguration();
  }
};

World& world() {
  offscreenApplication("label_fill_bench");
  static World w;
  return w;
}

void report(benchmark::State& state, const PeakMeter& meter) {
  state.SetItemsProcessed(int64_t(kRows) * state.iterations());  // items = labels
  state.counters["peak_MB"] = meter.Peak() / 1e6;
}

void BM_TavikFill(benchmark::State& state) {
  World& w = world();
  const QString out = w.tmp.filePath(QStringLiteral("Heute.et2"));
  PeakMeter meter;
  for (auto _ : state) {
    meter.Start();
    std::ostringstream stdOut, stdErr;
    if (runTavik({"fill", out, "--app-path", w.tmp.path()}, stdOut, stdErr) != 0) state.SkipWithError(stdErr.str().c_str());
    meter.Stop();
  }
  report(state, meter);
}
BENCHMARK(BM_TavikFill)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_WindowFill(benchmark::State& state) {
  World& w = world();
  CSingleDocTemplate ui(*w.app);
  ui.InitInstance(QString());
  ui.Frame()->resize(1024, 700);
  QApplication::processEvents();
  PeakMeter meter;
  for (auto _ : state) {
    // The stack of the run before is a new one never saved: no question.
    state.PauseTiming();
    ui.Document()->SetModifiedFlag(false);
    state.ResumeTiming();
    meter.Start();
    ui.Frame()->textBar()->datenbankButton()->click();
    QApplication::processEvents();
    ui.Frame()->repaint();
    meter.Stop();
    if (ui.Document()->m_Etiketten.size() != size_t(kRows)) state.SkipWithError("the fill did not run");
  }
  report(state, meter);
}
BENCHMARK(BM_WindowFill)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
