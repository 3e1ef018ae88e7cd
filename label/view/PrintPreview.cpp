/*
 * Shows a print run one sheet at a time in a dialog. CPreviewPage paints the current sheet through
 * PrintSheet, scaled from 0.1 mm paper units to pixels. CPrintPreview puts that page in a scroll
 * area under a toolbar of print, page, zoom and close actions, with a start-place spin box on a
 * row between them. Every page change goes through GoTo, which clamps to 1..m_nPages before
 * UpdateNavigation syncs the page box and the arrow actions. Changing the start place writes it
 * into the shared run and recounts the pages.
 */
#include "PrintPreview.h"

#include <QAction>
#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimer>
#include <QToolBar>
#include <algorithm>

#include "Hilfe.h"
#include "PaperRendering.h"
#include "PrintRun.h"

namespace label {

namespace {

// Each zoom step multiplies or divides the scale by 1.25: 0.25 becomes 0.3125 when zooming in and
// 0.2 when zooming out.
constexpr double kZoomStep = 1.25;
constexpr double kMinZoom = 0.02, kMaxZoom = 4.0;  // pixels per 0.1 mm

}  // namespace

CPreviewPage::CPreviewPage(const CPrintRun& run, QSizeF paper, QWidget* parent)
    : QWidget(parent), m_Run(run), m_Paper(paper) {
  setAccessibleName(QStringLiteral("Druckvorschau"));
  // Applies the default 0.25 through SetScale, so the widget gets its fixed size before any zoom.
  SetScale(m_fScale);
}

void CPreviewPage::SetPage(int64_t page) {
  m_nPage = page;
  update();
}

void CPreviewPage::SetScale(double pixelsPerUnit) {
  m_fScale = std::clamp(pixelsPerUnit, kMinZoom, kMaxZoom);
  // The widget is sized to the scaled paper, so the scroll area scrolls once the sheet outgrows
  // the viewport; 2100 x 2970 at 0.2 gives 420 x 594 pixels.
  setFixedSize((m_Paper * m_fScale).toSize());
  update();
}

void CPreviewPage::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillRect(rect(), Qt::white);
  // Scaling the painter lets PrintSheet draw in 0.1 mm units while the widget itself is sized in
  // pixels.
  painter.scale(m_fScale, m_fScale);
  PrintSheet(painter, m_Run, m_nPage, true, m_Paper);
}

CPrintPreview::CPrintPreview(CPrintRun& run, QSizeF paper, QWidget* parent)
    : QDialog(parent), m_Run(run), m_nPages(std::max<int64_t>(run.PreviewSheets(), 1)), m_Paper(paper) {
  setWindowTitle(QStringLiteral("Druckvorschau"));
  HelpKey(this, QStringLiteral("druckvorschau.html"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* bar = new QToolBar(this);
  layout->addWidget(bar);

  m_pPage = new CPreviewPage(run, paper);
  m_pScroll = new QScrollArea(this);
  m_pScroll->setBackgroundRole(QPalette::Dark);
  m_pScroll->setAlignment(Qt::AlignCenter);
  m_pScroll->setWidget(m_pPage);
  layout->addWidget(m_pScroll);

  const auto add = [this, bar](const QString& text, const QKeySequence& key, auto handler) {
    QAction* a = bar->addAction(text);
    a->setShortcut(key);
    connect(a, &QAction::triggered, this, handler);
    return a;
  };
  add(QStringLiteral("Drucken..."), QKeySequence(), [this] {
    // Accepting with m_bPrint set tells the caller to print; "Schließen" rejects and leaves it
    // false.
    m_bPrint = true;
    accept();
  });
  bar->addSeparator();
  add(QStringLiteral("Erste Seite"), QKeySequence(Qt::CTRL | Qt::Key_Home), [this] { GoTo(1); });
  add(QStringLiteral("Vorherige Seite"), QKeySequence(Qt::Key_PageUp), [this] { GoTo(Page() - 1); });
  auto* pageLabel = new QLabel(QStringLiteral(" Seite "), this);
  bar->addWidget(pageLabel);
  m_pPageBox = new QSpinBox(this);
  // QSpinBox holds an int, so a larger page count is capped in the box while m_nPages keeps the
  // full count.
  m_pPageBox->setRange(1, int(std::min<int64_t>(m_nPages, std::numeric_limits<int>::max())));
  m_pPageBox->setAccessibleName(QStringLiteral("Seite"));
  pageLabel->setBuddy(m_pPageBox);
  bar->addWidget(m_pPageBox);
  m_pPageCount = new QLabel(QStringLiteral(" von %1 ").arg(m_nPages), this);
  bar->addWidget(m_pPageCount);
  add(QStringLiteral("Nächste Seite"), QKeySequence(Qt::Key_PageDown), [this] { GoTo(Page() + 1); });
  add(QStringLiteral("Letzte Seite"), QKeySequence(Qt::CTRL | Qt::Key_End), [this] { GoTo(m_nPages); });
  bar->addSeparator();
  add(QStringLiteral("Vergrößern"), QKeySequence::ZoomIn, [this] { SetZoom(Zoom() * kZoomStep); });
  add(QStringLiteral("Verkleinern"), QKeySequence::ZoomOut, [this] { SetZoom(Zoom() / kZoomStep); });
  add(QStringLiteral("Ganze Seite"), QKeySequence(), [this] { FitPage(); });
  bar->addSeparator();
  add(QStringLiteral("Schließen"), QKeySequence(), [this] { reject(); });
  // The start place on a row of its own, below the page commands.
  auto* startRow = new QHBoxLayout;
  startRow->setContentsMargins(8, 2, 8, 4);
  auto* startLabel = new QLabel(QStringLiteral("Beginnen bei Etikette:"), this);
  m_pStartBox = new QSpinBox(this);
  m_pStartBox->setRange(1,
                        int(std::clamp<int64_t>(run.LabelsPerSheet(), 1, std::numeric_limits<int>::max())));
  // The value is set before valueChanged is connected below, so filling the box does not call
  // OnStart.
  m_pStartBox->setValue(run.Start());
  m_pStartBox->setAccessibleName(QStringLiteral("Beginnen bei Etikette"));
  startLabel->setBuddy(m_pStartBox);
  startRow->addWidget(startLabel);
  startRow->addWidget(m_pStartBox);
  startRow->addStretch(1);
  // Index 1 places the row between the toolbar at index 0 and the scroll area.
  layout->insertLayout(1, startRow);
  connect(m_pPageBox, &QSpinBox::valueChanged, this, [this](int page) { GoTo(page); });
  connect(m_pStartBox, &QSpinBox::valueChanged, this, &CPrintPreview::OnStart);

  resize(1000, 860);
  UpdateNavigation();
  // The whole sheet once the window has its size.
  QTimer::singleShot(0, this, &CPrintPreview::FitPage);
}

// Finds a toolbar action by its visible text; returns null when no child action has that text.
QAction* CPrintPreview::action(const QString& text) const {
  for (QAction* a : findChildren<QAction*>())
    if (a->text() == text) return a;
  return nullptr;
}

void CPrintPreview::GoTo(int64_t page) {
  // Every navigation path ends here, so "Nächste Seite" on the last page leaves the page
  // unchanged.
  m_pPage->SetPage(std::clamp<int64_t>(page, 1, m_nPages));
  UpdateNavigation();
}

void CPrintPreview::SetZoom(double pixelsPerUnit) {
  m_pPage->SetScale(pixelsPerUnit);
}

void CPrintPreview::FitPage() {
  // The 8-pixel allowance leaves a small border around the sheet.
  const QSize room = m_pScroll->viewport()->size() - QSize(8, 8);
  // Returns while the viewport has no size yet or the paper is empty, which also avoids dividing
  // by zero.
  if (m_Paper.isEmpty() || room.isEmpty()) return;
  // The smaller ratio makes both sides fit: a 800 x 600 viewport leaves 792 x 592, and paper of
  // 2100 x 2970 gives min(0.377, 0.199) = 0.199, which SetScale then clamps to 0.02..4.0.
  SetZoom(std::min(room.width() / m_Paper.width(), room.height() / m_Paper.height()));
}

void CPrintPreview::OnStart(int place) {
  m_Run.SetStart(place);
  // Labels pushed on by later start places may need another sheet.
  m_nPages = std::max<int64_t>(m_Run.PreviewSheets(), 1);
  m_pPageBox->setMaximum(int(std::min<int64_t>(m_nPages, std::numeric_limits<int>::max())));
  m_pPageCount->setText(QStringLiteral(" von %1 ").arg(m_nPages));
  // Re-clamps the current page to the new count and refreshes the page box and the arrows.
  GoTo(Page());
  m_pPage->update();
}

void CPrintPreview::UpdateNavigation() {
  // Blocks valueChanged while the box is set; otherwise the box would call GoTo again.
  const QSignalBlocker block(m_pPageBox);
  m_pPageBox->setValue(int(std::min<int64_t>(Page(), std::numeric_limits<int>::max())));
  // Actions are looked up by their text, so renaming one in the constructor must be matched here;
  // first and previous are off on page 1, next and last on the last page.
  action(QStringLiteral("Erste Seite"))->setEnabled(Page() > 1);
  action(QStringLiteral("Vorherige Seite"))->setEnabled(Page() > 1);
  action(QStringLiteral("Nächste Seite"))->setEnabled(Page() < m_nPages);
  action(QStringLiteral("Letzte Seite"))->setEnabled(Page() < m_nPages);
}

}  // namespace label
