// "Mit Datenbank Verbinden" from a table of 100 000 articles with four bound
// fields (three texts, one symbol), through the real ODBC drivers: `tavik
// fill` (start-up, fill, safe save) from SQLite and from a PostgreSQL server
// of the benchmark's own (skipped where the server programs are missing),
// and the window's fill from SQLite (only the label shown gets edit
// controls). Goals: tavik fill at least 50 000 labels/s, under 0.5 s CPU
// from either source; the window's fill within twice tavik's time. Reports
// labels/s, the process's CPU time and the peak memory the operation added.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPushButton>
#include <memory>
#include <sstream>

#include "ArticleShop.h"
#include "DocTemplate.h"
#include "MainFrm.h"
#include "OffscreenApplication.h"
#include "PeakMeter.h"
#include "PropertyBars.h"
#include "TavikCommand.h"
#include "TavikSorviaDoc.h"

using namespace label;

namespace {

constexpr int kRows = 100000;

// The shops of 100 000 articles, opened on first use.
ArticleShop& shop(ArticleShop::Source source) {
  offscreenApplication("label_fill_bench");
  if (source == ArticleShop::postgres) {
    static ArticleShop pg(kRows, ArticleShop::postgres);
    return pg;
  }
  static ArticleShop lite(kRows);
  return lite;
}

void report(benchmark::State& state, const PeakMeter& meter) {
  state.SetItemsProcessed(int64_t(kRows) * state.iterations());  // items = labels
  state.counters["peak_MB"] = meter.Peak() / 1e6;
}

void BM_TavikFill(benchmark::State& state, ArticleShop::Source source) {
  ArticleShop& w = shop(source);
  if (!w.Problem().isEmpty()) {
    state.SkipWithError(w.Problem().toUtf8().constData());
    return;
  }
  w.UseDataSource();
  const QString out = w.tmp.filePath(QStringLiteral("Heute.et2"));
  PeakMeter meter;
  for (auto _ : state) {
    meter.Start();
    std::ostringstream stdOut, stdErr;
    if (runTavik({"fill", out, "--app-path", w.tmp.path()}, stdOut, stdErr) != 0)
      state.SkipWithError(stdErr.str().c_str());
    meter.Stop();
  }
  report(state, meter);
}
BENCHMARK_CAPTURE(BM_TavikFill, sqlite, ArticleShop::sqlite)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_TavikFill, postgres, ArticleShop::postgres)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

void BM_WindowFill(benchmark::State& state) {
  ArticleShop& w = shop(ArticleShop::sqlite);
  w.UseDataSource();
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
    if (ui.Document()->Labels().size() != size_t(kRows)) state.SkipWithError("the fill did not run");
  }
  report(state, meter);
}
BENCHMARK(BM_WindowFill)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
