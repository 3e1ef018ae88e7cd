// Save and load of a stack of 100 000 labels with 5 text fields and 1 symbol
// each. Reports the throughput (bytes_per_second over the file size) and
// the peak memory the operation added, as a multiple of the file size.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <fstream>
#include <memory>
#include <string>

#include "ModelTestUtil.h"
#include "TavikSorvia.h"
#include "TavikSorviaDoc.h"

namespace {

constexpr int kLabels = 100000;

// Resident memory in bytes: "VmRSS" now or "VmHWM", the peak since the last
// ResetPeak().
long statusBytes(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(key, 0) == 0) return std::stol(line.substr(std::strlen(key) + 1)) * 1024;
  }
  return 0;
}

void ResetPeak() {
  malloc_trim(0);
  std::ofstream("/proc/self/clear_refs") << "5";
}

CTavikObj* field(const char* text, const char* standard, int32_t kind, CRect rect) {
  CTavikObj* f = makeTextField(text, rect, kind);
  f->m_strStandardText = standard;
  return f;
}

struct Setup {
  QTemporaryDir tmp;
  CTavikSorviaApp app;
  QString path;

  Setup() {
    for (auto format : {QSettings::NativeFormat, QSettings::IniFormat}) {
      QSettings::setPath(format, QSettings::SystemScope, tmp.filePath("system"));
      QSettings::setPath(format, QSettings::UserScope, tmp.filePath("user"));
    }
    app.m_strSymbolPath = TEST_FIXTURES_DIR "/label/symbols/";
    app.m_mapSymbole["Apfel"] = "apfel.bmp";
    addStandardFormat(app.m_pFormate, app.m_pLayouts);
    path = tmp.filePath("gross.et2");
  }

  void fill(CTavikSorviaDoc& doc) {
    doc.m_pPapierFormat = app.m_pFormate[0];
    doc.m_pLayout = app.m_pLayouts[0];
    for (int i = 0; i < kLabels; ++i) {
      auto* label = new CEtikette;
      auto* symbol = new COLEObj;
      symbol->SetSymbol("Apfel", &doc);
      label->m_Symbole.push_back(symbol);
      const std::string article = "Bananen aus Ecuador " + std::to_string(i);
      label->m_Texte = {field(article.c_str(), "Artikel", FIELD_TEXT, {50, 50, 950, 300}),
                        field("1,99", "0,00", FIELD_PRICE_DM, {50, 350, 500, 600}),
                        field("1,02", "0,00", FIELD_PRICE_EURO, {500, 350, 950, 600}),
                        field("Handelsklasse I", "Klasse", FIELD_TEXT, {50, 650, 950, 800}),
                        field("1 kg", "Menge", FIELD_TEXT, {50, 850, 950, 950})};
      doc.m_Etiketten.push_back(label);
    }
    doc.m_posAktuell = doc.m_Etiketten.begin();
    doc.m_nAktuell = 1;
  }
};

void BM_SaveStack(benchmark::State& state) {
  Setup setup;
  CTavikSorviaDoc doc;
  setup.fill(doc);
  long peak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ResetPeak();
    const long before = statusBytes("VmRSS:");
    state.ResumeTiming();
    if (!doc.SaveStackFile(setup.path)) state.SkipWithError("save failed");
    state.PauseTiming();
    peak = std::max(peak, statusBytes("VmHWM:") - before);
    state.ResumeTiming();
  }
  const double size = static_cast<double>(QFileInfo(setup.path).size());
  state.SetBytesProcessed(static_cast<int64_t>(size) * state.iterations());
  state.counters["file_MB"] = size / 1e6;
  state.counters["peak_over_file"] = peak / size;
}

void BM_LoadStack(benchmark::State& state) {
  Setup setup;
  {
    CTavikSorviaDoc doc;
    setup.fill(doc);
    doc.SaveStackFile(setup.path);
  }
  long peak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto doc = std::make_unique<CTavikSorviaDoc>();
    ResetPeak();
    const long before = statusBytes("VmRSS:");
    state.ResumeTiming();
    if (!doc->OnOpenDocument(setup.path)) state.SkipWithError("load failed");
    state.PauseTiming();
    peak = std::max(peak, statusBytes("VmHWM:") - before);
    doc.reset();
    state.ResumeTiming();
  }
  const double size = static_cast<double>(QFileInfo(setup.path).size());
  state.SetBytesProcessed(static_cast<int64_t>(size) * state.iterations());
  state.counters["file_MB"] = size / 1e6;
  state.counters["peak_over_file"] = peak / size;
}

// Wall-clock time: the save includes writing the file out to the disk.
BENCHMARK(BM_SaveStack)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();
BENCHMARK(BM_LoadStack)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();

}  // namespace
