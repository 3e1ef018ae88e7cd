// `tavik print` of 1 000, 10 000 and 100 000 price labels (article, DM and
// Euro price) on the 3 x 7 sheet "3652 (70 x 42.3 mm)" of the demo store,
// to a PDF. Each run is the real program in its own process, so that its
// peak memory (peak_MB) is its own; sheets_per_second is the print rate in
// real time. On a machine shared with other work the program gets only part
// of a processor: cpu_seconds and sheets_per_cpu_second are what it used.

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "Etikette.h"
#include "StackFile.h"

using namespace label;

extern char** environ;

namespace {

constexpr int kLabelsPerSheet = 21;

CTavikObj* priceField(const std::string& text, CRect rect, int32_t kind, uint32_t color) {
  auto* f = new CTavikObj;
  f->m_cf.cbSize = CHARFORMAT::kSize;
  f->m_cf.dwMask = CHARFORMAT::CFM_BOLD | CHARFORMAT::CFM_FACE | CHARFORMAT::CFM_COLOR | CHARFORMAT::CFM_SIZE;
  f->m_cf.dwEffects = CHARFORMAT::CFE_BOLD;
  f->m_cf.crTextColor = color;
  f->m_cf.SetFaceName("Arial");
  f->m_nKind = kind;
  f->m_nAlign = kind == FIELD_TEXT ? ALIGN_LEFT : ALIGN_RIGHT;
  f->m_rect = rect;
  f->m_nSchriftgroesse = AutoFontSize(rect);
  f->m_strText = text;
  return f;
}

// The demo store and a stack of `count` price labels in a folder.
class Shop {
 public:
  explicit Shop(int count) {
    QFile::copy(QStringLiteral(DEMO_DIR "/Tavik.cfg"), m_dir.filePath(QStringLiteral("Tavik.cfg")));
    CStackContent stack;
    stack.binding = {2, "Regalpreis", 1};
    for (int i = 0; i < count; ++i) {
      auto* label = new CEtikette;
      const std::string cents = std::to_string(100 + i % 900);
      label->m_Texte = {priceField("Artikel " + std::to_string(i + 1), {50, 40, 950, 300}, FIELD_TEXT, 0),
                        priceField(cents.substr(0, 1) + "," + cents.substr(1) + " DM", {300, 350, 950, 700},
                                   FIELD_PRICE_DM, 0x0000FF),
                        priceField("\x80 " + cents.substr(0, 1) + "," + cents.substr(1), {500, 720, 950, 960},
                                   FIELD_PRICE_EURO, 0)};
      stack.labels.push_back(label);
    }
    QFile file(Stack());
    file.open(QIODevice::WriteOnly);
    file.write(StackBytes(stack));
  }
  QString Folder() const { return m_dir.path(); }
  QString Stack() const { return m_dir.filePath(QStringLiteral("Preise.et2")); }
  QString Pdf() const { return m_dir.filePath(QStringLiteral("Preise.pdf")); }

 private:
  QTemporaryDir m_dir;
};

struct Usage {
  long peakBytes = -1;  // -1 when the program failed
  double cpuSeconds = 0;
};

// Runs the program and waits; what it used.
Usage runProgram(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return {};
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  const auto seconds = [](const timeval& t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
  return {usage.ru_maxrss * 1024L, seconds(usage.ru_utime) + seconds(usage.ru_stime)};
}

void BM_TavikPrintToPdf(benchmark::State& state) {
  const int labels = int(state.range(0));
  const Shop shop(labels);
  const std::vector<std::string> args = {TAVIK_EXE,
                                         "print",
                                         shop.Stack().toStdString(),
                                         "--pdf",
                                         shop.Pdf().toStdString(),
                                         "--app-path",
                                         shop.Folder().toStdString()};
  long peak = 0;
  double cpu = 0;
  for (auto _ : state) {
    const Usage used = runProgram(args);
    if (used.peakBytes < 0) {
      state.SkipWithError("tavik print failed");
      return;
    }
    peak = std::max(peak, used.peakBytes);
    cpu += used.cpuSeconds;
  }
  const double sheets = double((labels + kLabelsPerSheet - 1) / kLabelsPerSheet);
  state.counters["sheets"] = sheets;
  state.counters["sheets_per_second"] =
      benchmark::Counter(sheets, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["peak_MB"] = double(peak) / (1024 * 1024);
  const double cpuPerRun = cpu / double(state.iterations());
  state.counters["cpu_seconds"] = cpuPerRun;
  state.counters["sheets_per_cpu_second"] = sheets / cpuPerRun;
}

}  // namespace

BENCHMARK(BM_TavikPrintToPdf)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
