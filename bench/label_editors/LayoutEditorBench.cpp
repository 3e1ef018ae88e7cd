// The template editor on a layout of 200 fields (160 text and price fields,
// 40 symbols). Goals: the editor opens and shows the layout under 300 ms; one
// redraw of the surface while a field is dragged is well under a frame (16 ms).

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QMouseEvent>
#include <QSettings>
#include <QTemporaryDir>
#include <memory>

#include "LayoutBearbeiten.h"
#include "MessageSeam.h"
#include "OffscreenApplication.h"
#include "SpecialWindow.h"
#include "TavikSorvia.h"
#include "Text.h"

using namespace label;

namespace {

// With 20 fields to a row this gives 10 rows. Every fifth field is a symbol and every fifth, one
// before it, a price, so the layout holds 40 symbols, 40 prices and 120 texts.
constexpr int kFields = 200;

// Built once and shared by every benchmark of this file through world(). The layout and format are
// created here and pushed into the application's lists, which DeleteModel clears when the world is
// destroyed.
struct World {
  QTemporaryDir tmp;
  std::unique_ptr<CTavikSorviaApp> app;
  CPapierFormat* format = nullptr;
  CLayout* layout = nullptr;

  World() {
    // Points both settings scopes into the temporary directory, so settings read or written during
    // the run stay out of the user's own.
    for (auto f : {QSettings::NativeFormat, QSettings::IniFormat}) {
      QSettings::setPath(f, QSettings::SystemScope, tmp.filePath(QStringLiteral("system")));
      QSettings::setPath(f, QSettings::UserScope, tmp.filePath(QStringLiteral("user")));
    }
    app = std::make_unique<CTavikSorviaApp>();
    app->m_strAppPath = fromQString(tmp.path()) + '/';
    app->m_strSymbolPath = DEMO_SYMBOLS;
    app->m_mapSymbole = {{"Bio", "bio.bmp"}};
    layout = new CLayout;
    layout->m_strName = "Voll";
    // A grid of 20 x 10 small fields; every fifth a symbol.
    for (int i = 0; i < kFields; ++i) {
      auto* f = new CTavikObj;
      // Fields sit 50 units apart across and 100 down and are 45 by 90, leaving gaps. For example,
      // i = 47 gives x = 7 * 50 = 350 and y = 2 * 100 = 200, so the rect is {350, 200, 395, 290}.
      const int x = (i % 20) * 50, y = (i / 20) * 100;
      f->m_rect = {x, y, x + 45, y + 90};
      f->m_cf.cbSize = CHARFORMAT::kSize;
      f->m_cf.SetFaceName("Arial");
      f->m_cf.bCharSet = CHARFORMAT::DEFAULT_CHARSET;
      f->m_bAuto = 1;
      // For i = 47, 47 % 5 = 2, so it is a text field with the text "F47". For i = 49 it is a
      // symbol showing "Bio", the one entry of m_mapSymbole.
      f->m_nKind = i % 5 == 4 ? FIELD_SYMBOL : i % 5 == 3 ? FIELD_PRICE_DM : FIELD_TEXT;
      f->m_strText = f->m_nKind == FIELD_SYMBOL ? "Bio" : "F" + std::to_string(i);
      layout->m_Objekte.push_back(f);
    }
    app->m_pLayouts.push_back(layout);
    format = new CPapierFormat;
    format->m_sizeEtikette = {2100, 1000};
    app->m_pFormate.push_back(format);
  }
  ~World() { app->DeleteModel(); }
};

// The offscreen application has to exist before World makes any Qt object. The static is built on
// the first call only.
World& world() {
  offscreenApplication("label_editors_bench");
  static World w;
  return w;
}

void BM_OpenEditorWith200Fields(benchmark::State& state) {
  World& w = world();
  for (auto _ : state) {
    // A new editor is built, shown, painted and destroyed in each iteration, so the time covers
    // construction as well as the first paint.
    CLayoutBearbeiten editor(*w.app, w.format, w.layout);
    editor.resize(1200, 700);
    editor.show();
    editor.repaint();
    QApplication::processEvents();
  }
}
BENCHMARK(BM_OpenEditorWith200Fields)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_RedrawWhileDragging(benchmark::State& state) {
  World& w = world();
  // The editor is set up outside the loop, so only the drag moves and repaints are timed.
  CLayoutBearbeiten editor(*w.app, w.format, w.layout);
  editor.resize(1200, 700);
  editor.show();
  QApplication::processEvents();
  CSpecialWindow* canvas = editor.canvas();
  // Presses once, in the centre of the first text field's pixel rect, before the loop. Each move
  // below then goes out with the left button held, and no release follows.
  const QPoint start = canvas->PixelRect(canvas->Etikette().m_Texte[0]->m_rect).center();
  QMouseEvent press(QEvent::MouseButtonPress, start, canvas->mapToGlobal(start), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(canvas, &press);
  int step = 0;
  for (auto _ : state) {
    // The offset walks a 100 x 50 pixel box, so the field keeps moving without leaving the area.
    // For example, step 137 gives (37, 37).
    const QPoint to = start + QPoint(step % 100, step % 50);
    ++step;
    QMouseEvent move(QEvent::MouseMove, to, canvas->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(canvas, &move);
    // repaint() paints at once rather than queueing an update, so the paint falls inside the timed
    // iteration.
    canvas->repaint();
  }
}
BENCHMARK(BM_RedrawWhileDragging)->Unit(benchmark::kMillisecond);

void BM_FullRedraw(benchmark::State& state) {
  World& w = world();
  CLayoutBearbeiten editor(*w.app, w.format, w.layout);
  editor.resize(1200, 700);
  editor.show();
  QApplication::processEvents();
  // A repaint with no drag under way, as a baseline for the dragging case.
  for (auto _ : state) editor.canvas()->repaint();
}
BENCHMARK(BM_FullRedraw)->Unit(benchmark::kMillisecond);

}  // namespace
