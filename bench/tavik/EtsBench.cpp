// tavik import-ets on an old stack of 50 000 labels with 8 fields each, and
// tavik search over a folder of 200 stacks of 500 labels each, in process.
// Goals: at least 100 000 labels per second for the import, under a second
// for the search.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sstream>

#include "EtsFile.h"
#include "EtsText.h"
#include "Etikette.h"
#include "ImportFilter.h"
#include "ModelTestUtil.h"
#include "StackFile.h"
#include "TavikCommand.h"
#include "TavikSorvia.h"
#include "TavikSorviaDoc.h"

using namespace label;

namespace {

constexpr int kOldLabels = 50000;
constexpr int kStacks = 200;
constexpr int kStackLabels = 500;

void writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) std::abort();
}

// The files, made once for all benchmarks.
struct Files {
  QTemporaryDir tmp;
  QString ets = tmp.filePath(QStringLiteral("gross.ets"));
  std::string etsText;
  QString out = tmp.filePath(QStringLiteral("neu.et2"));
  QString folder = tmp.filePath(QStringLiteral("stapel"));

  Files() {
    // The demo's shelf format 1: article (search field), content, origin,
    // class, two prices, the price per kilo and a symbol.
    std::vector<std::string> lines;
    lines.reserve(kOldLabels);
    for (int i = 0; i < kOldLabels; ++i)
      lines.push_back(etsLabel({EtsField::search("Bananen aus Ecuador " + std::to_string(i), "Artikel"),
                                EtsField::text("1 kg", "Inhalt"), EtsField::text("Ecuador", "Herkunft"),
                                EtsField::text("Handelsklasse I", "Klasse"), EtsField::text("1,99 DM", "PreisDM"),
                                EtsField::text("1,02", "PreisEuro"), EtsField::text("1,99 DM/kg", "Grundpreis"),
                                EtsField::symbol("Bio")},
                               2, 700, 360));
    etsText = etsFile("Obst", 1, lines);
    writeFile(ets, QByteArray::fromStdString(etsText));

    CStackContent stack;
    for (int i = 0; i < kStackLabels; ++i) {
      auto* label = new CEtikette;
      CTavikObj* artikel = makeTextField("Artikel " + std::to_string(i), {50, 50, 950, 300});
      artikel->m_bSuchfeld = 1;
      label->m_Texte = {artikel, makeTextField("1,99", {50, 350, 500, 600}, FIELD_PRICE_DM),
                        makeTextField("1,02", {500, 350, 950, 600}, FIELD_PRICE_EURO)};
      stack.labels.push_back(label);
    }
    stack.binding = {1, "Regalpreis", 1};
    const QByteArray bytes = StackBytes(stack);
    QDir().mkpath(folder);
    for (int i = 0; i < kStacks; ++i) writeFile(QDir(folder).filePath(QStringLiteral("stapel%1.et2").arg(i)), bytes);
  }
};

Files& files() {
  static Files f;
  return f;
}

int tavik(const QStringList& args, std::ostream& out) {
  std::ostringstream err;
  return runTavik(args, out, err);
}

void ImportEts(benchmark::State& state) {
  Files& f = files();
  for (auto _ : state) {
    std::ostringstream out;
    if (tavik({QStringLiteral("import-ets"), f.ets, f.out, QStringLiteral("--app-path"), QStringLiteral(DEMO_DIR)},
              out) != 0)
      state.SkipWithError("import-ets failed");
  }
  state.counters["labels/s"] = benchmark::Counter(double(kOldLabels), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(ImportEts)->Unit(benchmark::kMillisecond)->UseRealTime();

// The parts of the import: reading the file's bytes, and converting the
// labels into a stack (without the file and its saving).
void ReadEts(benchmark::State& state) {
  Files& f = files();
  for (auto _ : state) {
    CEtsContent content;
    if (ReadEtsFile(f.etsText, content).kind != CEtsError::none) state.SkipWithError("not read");
  }
  state.counters["labels/s"] = benchmark::Counter(double(kOldLabels), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(ReadEts)->Unit(benchmark::kMillisecond)->UseRealTime();

void ConvertEts(benchmark::State& state) {
  Files& f = files();
  CTavikSorviaApp app;
  app.StartUp(QStringLiteral(DEMO_DIR));
  for (auto _ : state) {
    CImportFilter import(app);
    if (!import.Open(f.ets)) state.SkipWithError("not opened");
    CTavikSorviaDoc doc(app);
    doc.ImportOldStack(import);
  }
  state.counters["labels/s"] = benchmark::Counter(double(kOldLabels), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(ConvertEts)->Unit(benchmark::kMillisecond)->UseRealTime();

void Search(benchmark::State& state) {
  Files& f = files();
  size_t bytes = 0;
  for (auto _ : state) {
    std::ostringstream out;
    if (tavik({QStringLiteral("search"), f.folder}, out) != 0) state.SkipWithError("search failed");
    bytes = out.str().size();
  }
  state.counters["labels"] = double(kStacks * kStackLabels);
  state.counters["output bytes"] = double(bytes);
}
BENCHMARK(Search)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
