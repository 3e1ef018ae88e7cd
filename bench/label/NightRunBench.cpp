// The shop's night run: `tavik fill` of 10 000 and 100 000 price labels from
// an SQLite article table through the real ODBC driver, then `tavik print`
// of the filled stack to a PDF, both in this process. Reports the wall time
// (the benchmark's time), the CPU time of the process (cpu_s, both cores
// counted), the peak memory the run added (peak_MB), the PDF's bytes per
// label and its page streams' bytes per label before compression.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <zlib.h>

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <map>
#include <sstream>

#include "ArticleShop.h"
#include "PeakMeter.h"
#include "TavikCommand.h"

using namespace label;

namespace {

void guiApplication() {
  static int argc = 1;
  static char name[] = "label_night_run_bench";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* app = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QGuiApplication(argc, argv);
  }();
  Q_UNUSED(app);
}

ArticleShop& shop(int rows) {
  guiApplication();
  static std::map<int, std::unique_ptr<ArticleShop>> shops;
  auto& s = shops[rows];
  if (!s) s = std::make_unique<ArticleShop>(rows);
  return *s;
}

double cpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The bytes of every Flate stream of a PDF once inflated (page contents,
// fonts, pictures); -1 when one does not inflate.
int64_t inflatedStreamBytes(const QByteArray& pdf) {
  int64_t total = 0;
  QByteArray chunk(1 << 16, Qt::Uninitialized);
  for (qsizetype at = pdf.indexOf("stream\n"); at >= 0; at = pdf.indexOf("stream\n", at)) {
    at += 7;
    const qsizetype end = pdf.indexOf("endstream", at);
    if (end < 0) return -1;
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return -1;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(pdf.constData() + at));
    z.avail_in = uInt(end - at);
    int status = Z_OK;
    while (status == Z_OK) {
      z.next_out = reinterpret_cast<Bytef*>(chunk.data());
      z.avail_out = uInt(chunk.size());
      status = inflate(&z, Z_NO_FLUSH);
      total += chunk.size() - z.avail_out;
    }
    inflateEnd(&z);
    // Streams that are not Flate (none in our PDFs) count as they are.
    if (status != Z_STREAM_END) total += end - at;
    at = end + 9;
  }
  return total;
}

void BM_NightRun(benchmark::State& state) {
  const int rows = int(state.range(0));
  ArticleShop& s = shop(rows);
  s.UseDataSource();
  const QString stack = s.tmp.filePath(QStringLiteral("Nacht.et2"));
  const QString pdf = s.tmp.filePath(QStringLiteral("Nacht.pdf"));
  PeakMeter meter;
  double cpu = 0;
  for (auto _ : state) {
    meter.Start();
    const double before = cpuSeconds();
    std::ostringstream out, err;
    if (runTavik({"fill", stack, "--app-path", s.tmp.path()}, out, err) != 0 ||
        runTavik({"print", stack, "--pdf", pdf, "--app-path", s.tmp.path()}, out, err) != 0) {
      state.SkipWithError(err.str().c_str());
      return;
    }
    cpu += cpuSeconds() - before;
    meter.Stop();
  }
  QFile file(pdf);
  file.open(QIODevice::ReadOnly);
  const QByteArray bytes = file.readAll();
  state.SetItemsProcessed(int64_t(rows) * state.iterations());  // items = labels
  state.counters["cpu_s"] = cpu / double(state.iterations());
  state.counters["peak_MB"] = meter.Peak() / 1e6;
  state.counters["pdf_B_per_label"] = double(bytes.size()) / rows;
  state.counters["stream_B_per_label"] = double(inflatedStreamBytes(bytes)) / rows;
}
BENCHMARK(BM_NightRun)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
