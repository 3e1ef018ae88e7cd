// Opening a stack of 10 000 labels in the real window and stepping through it.
// Goals: open and show the first label under 1 s; the next label under 20 ms.
// A damaged or generated stack must not hang the window: showing a label with
// a huge text or thousands of fields takes time in proportion to its size.

#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

#include "DocTemplate.h"
#include "MainFrm.h"
#include "MessageSeam.h"
#include "OffscreenApplication.h"
#include "TavikSorvia.h"
#include "TavikSorviaDoc.h"
#include "TavikSorviaView.h"
#include "Text.h"

using namespace label;

namespace {

constexpr int kLabels = 10000;

CTavikObj* textField(const std::string& text, CRect rect, int32_t kind) {
  auto* f = new CTavikObj;
  f->m_cf.cbSize = CHARFORMAT::kSize;
  f->m_cf.SetFaceName("Arial");
  f->m_cf.bCharSet = CHARFORMAT::DEFAULT_CHARSET;
  f->m_nKind = kind;
  f->m_strText = text;
  f->m_rect = rect;
  f->m_nSchriftgroesse = 150;
  return f;
}

// One application with a regal layout of four text fields and a symbol, and
// a stack file of 10 000 labels with own texts, written once.
struct World {
  QTemporaryDir tmp;
  std::unique_ptr<CTavikSorviaApp> app;
  QString stack;

  World() {
    for (auto format : {QSettings::NativeFormat, QSettings::IniFormat}) {
      QSettings::setPath(format, QSettings::SystemScope, tmp.filePath(QStringLiteral("system")));
      QSettings::setPath(format, QSettings::UserScope, tmp.filePath(QStringLiteral("user")));
    }
    app = std::make_unique<CTavikSorviaApp>();
    app->m_strAppPath = fromQString(tmp.path()) + '/';
    app->m_strSymbolPath = DEMO_SYMBOLS;
    app->m_mapSymbole = {{"Bio", "bio.bmp"}};
    auto* layout = new CLayout;
    layout->m_strName = "Regal";
    auto* symbol = textField("Bio", {650, 100, 950, 500}, FIELD_SYMBOL);
    layout->m_Objekte = {textField("Artikel", {50, 50, 600, 250}, FIELD_TEXT),
                         textField("Menge", {50, 300, 600, 450}, FIELD_TEXT),
                         textField("Preis", {50, 500, 600, 750}, FIELD_PRICE_DM),
                         textField("Euro", {50, 800, 600, 950}, FIELD_PRICE_EURO), symbol};
    app->m_pLayouts.push_back(layout);
    auto* format = new CPapierFormat;
    format->m_nID = 1;
    format->m_strName = "3490";
    format->m_sizeEtikette = {700, 360};
    auto* vorlage = new CVorlage;
    vorlage->m_strName = "Regalpreis";
    vorlage->m_pLayout = layout;
    format->m_Vorlagen.push_back(vorlage);
    app->m_pFormate.push_back(format);
    app->m_pAktFormat = format;
    app->m_pAktLayout = layout;

    CTavikSorviaDoc doc(*app);
    doc.OnNewDocument();
    for (int i = 1; i < kLabels; ++i) doc.AddLabel(doc.NoPosition());
    int n = 0;
    for (CEtikette* label : doc.Labels()) label->m_Texte[0]->m_strText = "Artikel " + std::to_string(++n);
    stack = tmp.filePath(QStringLiteral("gross.et2"));
    doc.OnSaveDocument(stack);
  }
  ~World() { app->DeleteModel(); }
};

World& world() {
  offscreenApplication("label_view_bench");
  static World w;
  return w;
}

void BM_OpenStackAndShowFirstLabel(benchmark::State& state) {
  World& w = world();
  CSingleDocTemplate ui(*w.app);
  ui.InitInstance(QString());
  ui.Frame()->resize(1024, 700);
  for (auto _ : state) {
    ui.OpenDocumentFile(w.stack);
    QApplication::processEvents();
    ui.Frame()->repaint();
  }
  state.counters["labels"] = double(ui.Document()->Labels().size());
}
BENCHMARK(BM_OpenStackAndShowFirstLabel)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_NextLabel(benchmark::State& state) {
  World& w = world();
  CSingleDocTemplate ui(*w.app);
  ui.InitInstance(w.stack);
  ui.Frame()->resize(1024, 700);
  QApplication::processEvents();
  for (auto _ : state) {
    ui.Document()->GoToNext();
    ui.Frame()->repaint();
    if (ui.Document()->CurrentNumber() == kLabels) {
      state.PauseTiming();
      ui.Document()->GoToFirst();
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_NextLabel)->Unit(benchmark::kMillisecond);

// A one-label stack whose first field holds `bytes` of text in lines of 60
// characters (or in one word without a blank or a line break), or whose
// label holds `fields` text fields.
QString oddStack(World& w, int bytes, int fields, bool unbroken = false) {
  CTavikSorviaDoc doc(*w.app);
  doc.OnNewDocument();
  CEtikette* label = doc.Labels().front();
  std::string text;
  if (unbroken) text.assign(size_t(bytes), 'x');
  while (int(text.size()) < bytes) text += std::string(58, 'x') + "\r\n";
  label->m_Texte[0]->m_strText = text;
  for (int i = 0; i < fields; ++i)
    label->m_Texte.push_back(textField("Feld " + std::to_string(i), {50, 50 + i % 900, 600, 100 + i % 900}, FIELD_TEXT));
  const QString path = w.tmp.filePath(QStringLiteral("odd-%1-%2-%3.et2").arg(bytes).arg(fields).arg(unbroken));
  doc.OnSaveDocument(path);
  return path;
}

void showOnce(benchmark::State& state, const QString& stack) {
  World& w = world();
  CSingleDocTemplate ui(*w.app);
  ui.InitInstance(QString());
  ui.Frame()->resize(1024, 700);
  for (auto _ : state) {
    ui.OpenDocumentFile(stack);
    QApplication::processEvents();
    ui.Frame()->repaint();
  }
}

void BM_ShowLabelWithLongText(benchmark::State& state) {
  const int bytes = int(state.range(0));
  showOnce(state, oddStack(world(), bytes, 0));
  state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_ShowLabelWithLongText)->Arg(256 << 10)->Arg(512 << 10)->Arg(1 << 20)->Arg(2 << 20)
    ->Unit(benchmark::kMillisecond)->Iterations(2);

// Goal: 1 MB of text without a blank opens in under 1 s.
void BM_ShowLabelWithUnbrokenText(benchmark::State& state) {
  const int bytes = int(state.range(0));
  showOnce(state, oddStack(world(), bytes, 0, true));
  state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_ShowLabelWithUnbrokenText)->Arg(100 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond)->Iterations(1);

// The user drags the window's edge while a label with a long text is shown.
void BM_ResizeWithLongText(benchmark::State& state) {
  World& w = world();
  CSingleDocTemplate ui(*w.app);
  ui.InitInstance(oddStack(w, int(state.range(0)), 0));
  ui.Frame()->resize(1024, 700);
  QApplication::processEvents();
  int step = 0;
  for (auto _ : state) {
    ui.Frame()->resize(1024 + (++step % 2) * 40, 700);
    QApplication::processEvents();
    ui.Frame()->repaint();
  }
}
BENCHMARK(BM_ResizeWithLongText)->Arg(2 << 20)->Unit(benchmark::kMillisecond)->Iterations(4);

void BM_ShowLabelWithManyFields(benchmark::State& state) {
  const int fields = int(state.range(0));
  showOnce(state, oddStack(world(), 0, fields));
  state.counters["fields"] = fields;
}
BENCHMARK(BM_ShowLabelWithManyFields)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)
    ->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
