// Save and load of a stack of 100 000 labels with 5 text fields and 1 symbol
// each. Reports the throughput (bytes_per_second over the file size) and
// the peak memory the operation added, as a multiple of the file size.

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "PeakMeter.h"
#include "TavikSorvia.h"
#include "TavikSorviaDoc.h"

using namespace label;

namespace {

constexpr int kLabels = 100000;

// Throughput over the file's size and the peak as a multiple of it.
void reportFile(benchmark::State& state, const QString& path, const PeakMeter& meter) {
  const double size = static_cast<double>(QFileInfo(path).size());
  state.SetBytesProcessed(static_cast<int64_t>(size) * state.iterations());
  state.counters["file_MB"] = size / 1e6;
  state.counters["peak_over_file"] = meter.Peak() / size;
}

CTavikObj* field(const char* text, const char* standard, int32_t kind, CRect rect) {
  auto* f = new CTavikObj;
  f->m_cf.cbSize = CHARFORMAT::kSize;
  f->m_cf.SetFaceName("Arial");
  f->m_nKind = kind;
  f->m_strText = text;
  f->m_strStandardText = standard;
  f->m_rect = rect;
  f->m_bAuto = 1;
  f->m_nSchriftgroesse = AutoFontSize(rect);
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
    // One format with the template "Standard" on the layout "Regal", and the symbol "Apfel".
    app.LoadStore(QStringLiteral(TEST_FIXTURES_DIR "/label/store_example.cfg"));
    app.m_strSymbolPath = TEST_FIXTURES_DIR "/label/symbols/";
    path = tmp.filePath("gross.et2");
  }

  void fill(CTavikSorviaDoc& doc) {
    doc.Bind(app.m_pFormate[0], app.m_pLayouts[0]);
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
      doc.AddLabel(doc.NoPosition(), std::unique_ptr<CEtikette>(label));
    }
    doc.GoToFirst();
  }
};

void BM_SaveStack(benchmark::State& state) {
  Setup setup;
  CTavikSorviaDoc doc(setup.app);
  setup.fill(doc);
  PeakMeter meter;
  for (auto _ : state) {
    state.PauseTiming();
    meter.Start();
    state.ResumeTiming();
    if (!doc.SaveStackFile(setup.path)) state.SkipWithError("save failed");
    state.PauseTiming();
    meter.Stop();
    state.ResumeTiming();
  }
  reportFile(state, setup.path, meter);
}

// The archive stream alone: the same stack serialized into memory.
void BM_SerializeStackInMemory(benchmark::State& state) {
  Setup setup;
  CTavikSorviaDoc doc(setup.app);
  setup.fill(doc);
  int64_t size = 0;
  for (auto _ : state) {
    QByteArray bytes;
    QBuffer device(&bytes);
    device.open(QIODevice::WriteOnly);
    CArchive ar(&device, CArchive::store);
    doc.Serialize(ar);
    ar.Close();
    size = bytes.size();
  }
  state.SetBytesProcessed(size * state.iterations());
}

void BM_LoadStack(benchmark::State& state) {
  Setup setup;
  {
    CTavikSorviaDoc doc(setup.app);
    setup.fill(doc);
    doc.SaveStackFile(setup.path);
  }
  PeakMeter meter;
  for (auto _ : state) {
    state.PauseTiming();
    auto doc = std::make_unique<CTavikSorviaDoc>(setup.app);
    meter.Start();
    state.ResumeTiming();
    if (!doc->OnOpenDocument(setup.path)) state.SkipWithError("load failed");
    state.PauseTiming();
    meter.Stop();
    doc.reset();
    state.ResumeTiming();
  }
  reportFile(state, setup.path, meter);
}

// Wall-clock time: the save includes writing the file out to the disk.
BENCHMARK(BM_SaveStack)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();
BENCHMARK(BM_SerializeStackInMemory)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();
BENCHMARK(BM_LoadStack)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();

}  // namespace
