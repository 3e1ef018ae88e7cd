// tavik to-json and from-json, in process, on a stack of 200 000 labels with
// 5 text fields and 1 symbol each. Reports the throughput over the JSON's
// size and the peak memory each command added, as a multiple of that size.

#include <benchmark/benchmark.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <fstream>
#include <sstream>
#include <string>

#include "Etikette.h"
#include "ModelTestUtil.h"
#include "PeakMeter.h"
#include "StackFile.h"
#include "TavikCommand.h"

using namespace label;

namespace {

// Each label gets five text fields and one symbol, so the stack holds 1 000 000 text fields in
// all.
constexpr int kLabels = 200000;

// Builds a text field through makeTextField and sets its standard text from the second argument.
CTavikObj* field(const std::string& text, const char* standard, int32_t kind, CRect rect) {
  CTavikObj* f = makeTextField(text, rect, kind);
  f->m_strStandardText = standard;
  return f;
}

// The stack file and its JSON, made once for all benchmarks.
struct Files {
  // Declared first because the path members below are initialized from it in declaration order.
  // The directory and its files go away with the object.
  QTemporaryDir tmp;
  QString stack = tmp.filePath(QStringLiteral("gross.et2"));
  QString json = tmp.filePath(QStringLiteral("gross.json"));
  // Receives each measured command's standard output, so the runs never overwrite the JSON that
  // from-json reads.
  QString out = tmp.filePath(QStringLiteral("out"));

  Files() {
    CStackContent content;
    for (int i = 0; i < kLabels; ++i) {
      auto* label = new CEtikette;
      auto* symbol = new COLEObj;
      symbol->m_strSymbol = "Apfel";
      label->m_Symbole.push_back(symbol);
      label->m_Texte = {
          field("Bananen aus Ecuador " + std::to_string(i), "Artikel", FIELD_TEXT, {50, 50, 950, 300}),
          field("1,99", "0,00", FIELD_PRICE_DM, {50, 350, 500, 600}),
          field("1,02", "0,00", FIELD_PRICE_EURO, {500, 350, 950, 600}),
          field("Handelsklasse I", "Klasse", FIELD_TEXT, {50, 650, 950, 800}),
          field("1 kg", "Menge", FIELD_TEXT, {50, 850, 950, 950})};
      content.labels.push_back(label);
    }
    content.binding = {7, "Standard", 1};
    QFile file(stack);
    if (!file.open(QIODevice::WriteOnly) || file.write(StackBytes(content)) < 0) std::abort();
    file.close();
    // The JSON comes from the to-json command itself, so from-json is measured on exactly what
    // to-json writes.
    if (tavik({QStringLiteral("to-json"), stack}, json) != 0) std::abort();
  }

  // Runs a command with its standard output going to `outPath`.
  static int tavik(const QStringList& args, const QString& outPath) {
    std::ofstream out(outPath.toStdString(), std::ios::binary);
    std::ostringstream err;
    return runTavik(args, out, err);
  }
};

// Built on the first call and shared by both benchmarks, so the 200 000-label stack is made only
// once.
Files& files() {
  static Files f;
  return f;
}

void runMeasured(benchmark::State& state, const QStringList& args) {
  Files& f = files();
  PeakMeter meter;
  for (auto _ : state) {
    // Timing is paused around the meter, so its malloc_trim and /proc reads stay out of the
    // measured time.
    state.PauseTiming();
    meter.Start();
    state.ResumeTiming();
    if (Files::tavik(args, f.out) != 0) state.SkipWithError("tavik failed");
    state.PauseTiming();
    meter.Stop();
    state.ResumeTiming();
  }
  // Both commands are rated against the JSON's size, which is the input of from-json and the
  // output of to-json, so their figures compare.
  const double size = static_cast<double>(QFileInfo(f.json).size());
  state.SetBytesProcessed(static_cast<int64_t>(size) * state.iterations());
  state.counters["json_MB"] = size / 1e6;
  state.counters["peak_MB"] = meter.Peak() / 1e6;
  state.counters["peak_over_json"] = meter.Peak() / size;
}

void BM_ToJson(benchmark::State& state) {
  runMeasured(state, {QStringLiteral("to-json"), files().stack});
}

void BM_FromJson(benchmark::State& state) {
  // from-json writes its stack beside out, apart from the file that catches standard output.
  runMeasured(state, {QStringLiteral("from-json"), files().json, files().out + QStringLiteral(".et2")});
}

BENCHMARK(BM_ToJson)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();
BENCHMARK(BM_FromJson)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();

}  // namespace
