/*
 * Shows the document's current label in a widget. paintEvent draws the label box, its symbols and
 * the selection frames through a CScreenMapping built afresh from the label size and the widget
 * size. Each text field gets its own CEditCtrlItem child placed over its box. The document's
 * signals drive the refresh: a new label or a replaced stack drops the controls and rebuilds them,
 * and a field change refreshes just that control. Mouse, Tab and the two property bars turn into
 * document calls; UpdatePropertyBar fills the bars from the selected symbol or field.
 */
#include "TavikSorviaView.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QColorDialog>
#include <QFileDialog>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <optional>

#include "TextFit.h"
#include "Commands.h"
#include "Units.h"
#include "ColorRef.h"
#include "DatenAustausch.h"
#include "EditCtrlItem.h"
#include "MessageSeam.h"
#include "PropertyBars.h"
#include "SafeSave.h"
#include "SpinButton.h"
#include "SymbolBearbeiten.h"
#include "TavikSorvia.h"
#include "TavikSorviaDoc.h"
#include "Text.h"

namespace label {

namespace {

constexpr uint32_t kGrey = 0x888888;

}  // namespace

CTavikSorviaView::CTavikSorviaView(CTavikSorviaDoc* doc, QWidget* parent)
    : QWidget(parent), m_pDoc(doc), m_Watcher(doc->App()) {
  // Mouse tracking delivers mouseMoveEvent without a pressed button, so the position pane follows
  // the pointer. The opaque-paint attribute fits because paintEvent fills the whole widget. The
  // auto-save timer starts only in OnInitialUpdate.
  setMouseTracking(true);
  setAccessibleName(QStringLiteral("Etikette"));
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  m_AutoSaveTimer.setInterval(kAutoSaveMs);
  connect(&m_AutoSaveTimer, &QTimer::timeout, this, [this] { m_pDoc->AutoSave(); });
  connect(&m_Watcher, &CPictureWatcher::pictureChanged, this, [this] { update(); });
  ConnectDocument();
}

CTavikSorviaView::~CTavikSorviaView() {
  // The document outlives the view; nothing of it may call back into a view half gone.
  disconnect(m_pDoc, nullptr, this, nullptr);
}

void CTavikSorviaView::ConnectDocument() {
  CTavikSorviaDoc* d = m_pDoc;
  // On request, the field being typed in commits its text, as leaving it would.
  connect(d, &CTavikSorviaDoc::pendingEditsWanted, this, [this] {
    for (const auto& [field, edit] : m_Controls)
      if (edit->hasFocus()) FieldLeft(edit);
  });
  connect(d, &CTavikSorviaDoc::fieldChanged, this, &CTavikSorviaView::OnFieldChanged);
  connect(d, &CTavikSorviaDoc::symbolChanged, this, &CTavikSorviaView::OnSymbolChanged);
  connect(d, &CTavikSorviaDoc::labelChanged, this, [this](CEtikette* label) {
    if (label == CurrentLabel()) UpdatePropertyBar();
  });
  connect(d, &CTavikSorviaDoc::currentLabelChanged, this, [this](CEtikette* previous, CEtikette* current) {
    // The controls belong to the label left, which may go next.
    if (previous != current) DropControls();
    ShowCurrentLabel();
  });
  connect(d, &CTavikSorviaDoc::stackReplaced, this, [this] {
    DropControls();
    ShowCurrentLabel();
  });
  connect(d, &CTavikSorviaDoc::bindingChanged, this, [this] {
    // The label's size or the settings it is shown with may have changed.
    LayoutControls();
    UpdatePropertyBar();
    UpdateStatusPanes();
    update();
  });
  connect(d, &CTavikSorviaDoc::labelsInserted, this, &CTavikSorviaView::UpdateStatusPanes);
  connect(d, &CTavikSorviaDoc::labelsRemoved, this, &CTavikSorviaView::UpdateStatusPanes);
  connect(d, &CTavikSorviaDoc::uebernehmenChanged, this, &CTavikSorviaView::UpdatePropertyBar);
}

// ConnectBars uses both bars without checking them, so both must be given. Calling this twice
// would make every connection twice.
void CTavikSorviaView::SetPropertyBars(CTextBar* textBar, CSymbolBar* symbolBar) {
  m_pTextBar = textBar;
  m_pSymbolBar = symbolBar;
  ConnectBars();
}

void CTavikSorviaView::OnInitialUpdate() {
  m_AutoSaveTimer.start();
  ShowCurrentLabel();
}

// Bottom and Right are stored one past the last pixel: a frame at 100, 50 of size 800 x 600 stores
// Right 900 and Bottom 650.
void CTavikSorviaView::SaveWindowRect() const {
  // The outer rectangle, window frame included, as start-up restores it.
  const QRect r = window()->frameGeometry();
  QSettings settings(QSettings::UserScope, QStringLiteral("DORX"), QStringLiteral("Tavik Sorvia"));
  settings.beginGroup(QStringLiteral("Settings"));
  settings.setValue(QStringLiteral("Top"), r.top());
  settings.setValue(QStringLiteral("Bottom"), r.top() + r.height());
  settings.setValue(QStringLiteral("Left"), r.left());
  settings.setValue(QStringLiteral("Right"), r.left() + r.width());
}

CEtikette* CTavikSorviaView::CurrentLabel() const { return m_pDoc->CurrentLabel(); }

QSize CTavikSorviaView::LabelSize() const {
  const CSize size = m_pDoc->LabelSize();
  return QSize(size.cx, size.cy);
}

// Without a paper format the mapping gets an empty size and falls back to its own near-square
// proportions.
CScreenMapping CTavikSorviaView::Mapping() const {
  return CScreenMapping(m_pDoc->PapierFormat() ? LabelSize() : QSize(), size());
}

// ---------------------------------------------------------------- drawing

QString CTavikSorviaView::PromptSavePath(const QString& title) {
  // The stack's own folder, else the save folder; the name without its extension.
  const QString folder =
      m_pDoc->PathName().isEmpty() ? toQString(App().m_strSavePath) : QFileInfo(m_pDoc->PathName()).absolutePath();
  // "Stapel.et2" is offered as "Stapel" plus the extension once, so the dialog never shows
  // "Stapel.et2.et2".
  QString name = title;
  if (name.endsWith(QLatin1String(".et2"), Qt::CaseInsensitive)) name.chop(4);
  QFileDialog dialog(this, QStringLiteral("Speichern unter"), folder, QStringLiteral("Dateityp Tavik (*.et2)"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(QStringLiteral("et2"));
  dialog.selectFile(name + QStringLiteral(".et2"));
  // Cancel, or no file chosen, gives an empty path.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  QString path = dialog.selectedFiles().first();
  // A name typed without the extension gets it, or "Laden" would not list the stack.
  if (!path.endsWith(QLatin1String(".et2"), Qt::CaseInsensitive)) path += QStringLiteral(".et2");
  return path;
}

// The selection and the symbol tracker are reset before m_pShown moves, so no pointer into the
// label left behind survives. m_pShown is the label whose controls exist, and OnFieldChanged and
// LayoutControls compare against it.
void CTavikSorviaView::ShowCurrentLabel() {
  m_pSelSymbol = nullptr;
  m_pSelFeld = nullptr;
  m_pSymbolTracker.reset();
  m_pShown = CurrentLabel();
  LayoutControls();
  UpdatePropertyBar();
  UpdateStatusPanes();
  update();
}

void CTavikSorviaView::DropControls() {
  if (m_Controls.empty()) return;
  // A control that still has requests waiting is slow to delete (Qt searches
  // the whole queue for them).
  QCoreApplication::sendPostedEvents();
  // The focus is noted before deleting, because a deleted control can no longer tell whether it
  // had it.
  bool focused = false;
  for (const auto& [field, edit] : m_Controls) {
    focused = focused || edit->hasFocus();
    delete edit;
  }
  m_Controls.clear();
  // The keys go on working the stack.
  if (focused) setFocus();
}

// Returns null when the field has no control. paintEvent passes m_pSelFeld, which may be null,
// straight in.
CEditCtrlItem* CTavikSorviaView::Control(const CTavikObj* field) const {
  const auto it = m_Controls.find(field);
  return it == m_Controls.end() ? nullptr : it->second;
}

// Changes to any label other than the one shown are ignored, since the controls belong to the
// shown label only.
void CTavikSorviaView::OnFieldChanged(CEtikette* label, CTavikObj* field, CTavikSorviaDoc::FieldChanges what) {
  if (label != m_pShown) return;
  if (CEditCtrlItem* edit = Control(field)) {
    if (what & CTavikSorviaDoc::Text) edit->ShowText();
    if (what & (CTavikSorviaDoc::Format | CTavikSorviaDoc::Color)) edit->ShowFormat();
    if (what & CTavikSorviaDoc::Align) edit->ShowAlignment();
    if (what & (CTavikSorviaDoc::Geometry | CTavikSorviaDoc::FontSize)) LayoutControl(edit, Mapping());
    // Text, format, geometry and font size all decide whether the text still fits, so the cut mark
    // is worked out again after any of them changes.
    if (what & (CTavikSorviaDoc::Text | CTavikSorviaDoc::Format | CTavikSorviaDoc::Geometry |
                CTavikSorviaDoc::FontSize))
      MarkCut(edit);
  }
  if (field == m_pSelFeld) UpdatePropertyBar();
  update();
}

void CTavikSorviaView::OnSymbolChanged(CEtikette* label, COLEObj* symbol, CTavikSorviaDoc::FieldChanges what) {
  if (label != m_pShown) return;
  if (symbol == m_pSelSymbol) {
    // A removed symbol must not stay selected, so the selection is cleared instead of shown.
    if (what & CTavikSorviaDoc::Removed) SetSelection(nullptr, nullptr);
    else UpdatePropertyBar();
  }
  update();
}

// The box is drawn in label units through the mapping's transform. The painter then goes back to
// pixels for the symbols, whose rectangles are converted one by one. During a drag the symbol's
// frame follows the tracker's rectangle, and the stored rectangle changes only when the drag ends.
void CTavikSorviaView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), fromColorRef(kGrey));
  const CScreenMapping mapping = Mapping();
  painter.save();
  painter.setTransform(mapping.transform());
  painter.setPen(QPen(Qt::black, 0));
  painter.setBrush(palette().color(QPalette::Base));
  painter.drawRect(QRect(0, 0, 1000, 1000));
  painter.restore();
  CEtikette* label = CurrentLabel();
  if (!label) return;
  m_Watcher.watchCachedPictures();
  for (COLEObj* symbol : label->m_Symbole) {
    const QRect pixels = mapping.toPixel(toQRect(symbol->m_rect));
    if (symbol->m_pItem) symbol->m_pItem->Draw(painter, QRectF(pixels));
    if (symbol == m_pSelSymbol) {
      CRectTracker frame(m_pSymbolTracker && m_pSymbolTracker->dragging() ? m_pSymbolTracker->rect() : pixels,
                         CRectTracker::HandlesOutside);
      frame.draw(painter);
    }
  }
  if (const CEditCtrlItem* edit = Control(m_pSelFeld)) {
    // The selected field gets a frame 3 pixels larger than its box.
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    // drawRect with a one-pixel pen paints a QRect one pixel past its right and bottom, so -3, -3,
    // 2, 2 leaves three pixels on every side.
    painter.drawRect(edit->geometry().adjusted(-3, -3, 2, 2));
  }
}

void CTavikSorviaView::LayoutControls() {
  // While a stack is being replaced the label shown may be gone already.
  if (!m_pShown || m_pShown != CurrentLabel()) return;
  // The flag is saved and restored, not cleared, so nested layout calls keep it set. While it is
  // set, the size requests of controls being placed are ignored (see CreateFieldEdit), so layout
  // never writes back into the document.
  const bool wasLayout = m_bLayoutLauf;
  m_bLayoutLauf = true;
  const CScreenMapping mapping = Mapping();
  int shown = 0;
  for (CTavikObj* field : m_pShown->m_Texte) {
    // Each control posts its layout and paint requests into one queue that
    // Qt searches on every post; thousands of fields would make that
    // quadratic, so the requests are delivered in small groups.
    if (++shown % 64 == 0) QCoreApplication::sendPostedEvents();
    // Missing controls are made here. Once one cannot be made, the remaining fields stay without
    // controls.
    if (!Control(field) && !CreateFieldEdit(field)) break;
    LayoutControl(Control(field), mapping);
  }
  m_bLayoutLauf = wasLayout;
}

void CTavikSorviaView::LayoutControl(CEditCtrlItem* edit, const CScreenMapping& mapping) {
  const bool wasLayout = m_bLayoutLauf;
  m_bLayoutLauf = true;
  const CTavikObj* field = edit->field();
  // kFieldBackground is used only when the application's coloured-background setting is on;
  // otherwise the field takes the palette's base colour, like the label box.
  edit->SetBackground(App().m_bColorBkGd ? fromColorRef(kFieldBackground) : palette().color(QPalette::Base));
  // The font size in label units becomes twips on this screen, so the text scales with the
  // mapping.
  edit->SetCharHeight(ScreenTwips(field->m_nSchriftgroesse));
  edit->setGeometry(mapping.toPixel(toQRect(field->m_rect)));
  edit->show();
  m_bLayoutLauf = wasLayout;
}

// A field counts as cut when CutText, measured against the label size, returns any text.
void CTavikSorviaView::MarkCut(CEditCtrlItem* edit) {
  const QSize size = LabelSize();
  edit->SetCut(!CutText(*edit->field(), CSize{size.width(), size.height()}).isEmpty());
}

// A font size that maps to 24 pixels on a 96 dpi screen gives 24 * 1440 / 96 = 360 twips.
int CTavikSorviaView::ScreenTwips(int schriftgroesse) const {
  return Mapping().heightToTwips(schriftgroesse, logicalDpiY());
}

bool CTavikSorviaView::CreateFieldEdit(CTavikObj* field) {
  const QRect pixels = Mapping().toPixel(toQRect(field->m_rect));
  CEditCtrlItem* edit = CEditCtrlItem::Create(field, this, pixels);
  if (!edit) return false;
  m_Controls[field] = edit;
  MarkCut(edit);
  // Losing the focus commits the control's text through FieldLeft.
  connect(edit, &CEditCtrlItem::focusLost, this, [this, edit] { FieldLeft(edit); });
  connect(edit, &CEditCtrlItem::tabReleased, this, &CTavikSorviaView::OnTab);
  // A press enables a control that was disabled, puts the focus in it and selects its field.
  connect(edit, &CEditCtrlItem::pressed, this, [this, edit] {
    edit->setEnabled(true);
    edit->setFocus(Qt::MouseFocusReason);
    SetSelection(nullptr, edit->field());
  });
  connect(edit, &CEditCtrlItem::doubleClicked, this, &CTavikSorviaView::UpdatePropertyBar);
  connect(edit, &CEditCtrlItem::sizeRequested, this, [this, edit](const QRect& wanted) {
    CTavikObj* field = edit->field();
    // Only fields with automatic height follow their text. Requests that arrive while the view
    // itself is placing controls are dropped, or the layout would be written back into the
    // document.
    if (!field->m_bAuto || m_bLayoutLauf) return;
    // The box follows the height its text needs.
    m_pDoc->FitField(*field, toCRect(Mapping().toLabel(wanted)));
  });
  connect(edit, &CEditCtrlItem::trackerDragged, this, [this, edit](const QRect&, const QRect& newRect) {
    // The dragged pixel rectangle is turned back into label units before the document stores it.
    m_pDoc->DragField(*edit->field(), toCRect(Mapping().toLabel(newRect)));
  });
  return true;
}

// ---------------------------------------------------------------- field editing

void CTavikSorviaView::FieldLeft(CEditCtrlItem* edit) {
  // Runs on focus loss and on pendingEditsWanted, handing the control's current text to the
  // document.
  edit->DropTracker();
  m_pDoc->CommitFieldText(*edit->field(), edit->Text());
}

void CTavikSorviaView::SelectField(CTavikObj* field) {
  SetSelection(nullptr, field);
  // The view takes the focus first, so the keys still work the stack when the field has no
  // control. When it has one, the focus then moves into it.
  setFocus();
  CEditCtrlItem* edit = Control(field);
  if (!edit) return;
  edit->EnableRequests(true);
  edit->RequestResize();
  edit->setEnabled(true);
  edit->setFocus(Qt::OtherFocusReason);
}

void CTavikSorviaView::SetSelection(COLEObj* symbol, CTavikObj* field) {
  m_pSelSymbol = symbol;
  m_pSelFeld = field;
  // The tracker belongs to the selected symbol, so it goes away when no symbol is selected.
  if (!symbol) m_pSymbolTracker.reset();
  UpdatePropertyBar();
  update();
}

void CTavikSorviaView::OnTab(int step) {
  // A step of 2 hands the focus to the property bar. Other steps move through the label's fields
  // in order.
  if (step == 2) {
    FocusPropertyBar();
    return;
  }
  CEtikette* label = CurrentLabel();
  if (!label || label->m_Texte.empty()) return;
  auto& fields = label->m_Texte;
  const auto it = std::find(fields.begin(), fields.end(), m_pSelFeld);
  // With three fields, step 1 from index 2 gives (2 + 1 + 3) % 3 = 0, and step -1 from index 0
  // gives (0 - 1 + 3) % 3 = 2. Adding n keeps the remainder from going negative.
  const long n = long(fields.size());
  // After (or before) the selected field, wrapping; the first (or last) when there is none.
  long i = it == fields.end() ? (step > 0 ? 0 : n - 1) : ((it - fields.begin()) + step + n) % n;
  SelectField(fields[size_t(i)]);
}

// A visible symbol bar comes before the text bar. The focus chain is walked from the bar until it
// comes back round, and the first enabled, visible child that takes Tab focus gets the focus. If
// none does, the focus stays where it was.
void CTavikSorviaView::FocusPropertyBar() {
  QWidget* bar = m_pSymbolBar && m_pSymbolBar->isVisible() ? static_cast<QWidget*>(m_pSymbolBar.data())
                                                           : static_cast<QWidget*>(m_pTextBar.data());
  if (!bar) return;
  for (QWidget* w = bar->nextInFocusChain(); w != bar; w = w->nextInFocusChain()) {
    if (bar->isAncestorOf(w) && w->isEnabled() && w->isVisible() && (w->focusPolicy() & Qt::TabFocus)) {
      w->setFocus(Qt::TabFocusReason);
      return;
    }
  }
}

// Tab is handled on release because event() swallows its press. A zero step passes the key on.
void CTavikSorviaView::keyReleaseEvent(QKeyEvent* event) {
  if (const int step = tabStep(event)) {
    OnTab(step);
    return;
  }
  QWidget::keyReleaseEvent(event);
}

bool CTavikSorviaView::event(QEvent* event) {
  // Tab belongs to the label's fields, not to the focus chain of the window.
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Swallowing the press keeps QWidget from moving the focus along the window's chain. The
    // release still reaches keyReleaseEvent.
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) return true;
  }
  return QWidget::event(event);
}

// ---------------------------------------------------------------- mouse

void CTavikSorviaView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  OnCancelEditCntr();
  // Each press starts from an empty selection, so a press on empty space leaves nothing selected.
  ClearSelection();
  const QPoint point = event->position().toPoint();
  if (CEtikette* label = CurrentLabel()) {
    const CScreenMapping mapping = Mapping();
    for (COLEObj* symbol : label->m_Symbole) {
      // The tracker's handles lie outside the box, so a press on a handle just beyond the symbol
      // also counts as a hit.
      CRectTracker tracker(mapping.toPixel(toQRect(symbol->m_rect)), CRectTracker::HandlesOutside);
      const CRectTracker::Hit hit = tracker.hitTest(point);
      if (hit == CRectTracker::HitNothing) continue;
      // Only the first symbol hit. The user drags its frame; the text fields
      // under the click are looked at when the drag ends.
      SetSelection(symbol, nullptr);
      // A copy of the hit-test tracker is kept for the drag; paintEvent, mouseMoveEvent and
      // mouseReleaseEvent read it.
      m_pSymbolTracker = std::make_unique<CRectTracker>(tracker);
      m_pSymbolTracker->beginDrag(point, hit);
      return;
    }
  }
  SelectFieldAt(point);
}

// The first field in the label's order whose box holds the point wins. If no field does, the view
// keeps the focus so the keys work the stack.
void CTavikSorviaView::SelectFieldAt(QPoint point) {
  bool fieldSelected = false;
  if (CEtikette* label = CurrentLabel()) {
    const CScreenMapping mapping = Mapping();
    for (CTavikObj* field : label->m_Texte) {
      if (!mapping.toPixel(toQRect(field->m_rect)).contains(point)) continue;
      SelectField(field);
      fieldSelected = true;
      break;
    }
  }
  if (!fieldSelected) setFocus();
  update();
}

void CTavikSorviaView::mouseMoveEvent(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  // m_ptMaus is kept in label units for the position pane.
  m_ptMaus = Mapping().toLabel(point);
  if (m_pSymbolTracker && m_pSymbolTracker->dragging()) {
    m_pSymbolTracker->dragTo(point);
    update();
  }
  UpdateStatusPanes();
}

void CTavikSorviaView::mouseReleaseEvent(QMouseEvent*) {
  if (!m_pSymbolTracker || !m_pSymbolTracker->dragging()) return;
  const QRect start = m_pSymbolTracker->startRect();
  const QPoint pressed = m_pSymbolTracker->startPoint();
  // endDrag reports whether the rectangle changed, so a click without movement stores nothing.
  const bool changed = m_pSymbolTracker->endDrag();
  if (changed && m_pSelSymbol) {
    const QRect now = m_pSymbolTracker->rect();
    // The last argument is true only when the drag changed the height; a move, or a change of
    // width alone, gives false.
    m_pDoc->DragSymbol(*m_pSelSymbol, toCRect(Mapping().toLabel(now)), now.height() != start.height());
  }
  // After the drag the press point is tried against the text fields, so a click on a symbol lying
  // over a field ends by selecting that field.
  SelectFieldAt(pressed);
}

void CTavikSorviaView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  OnCancelEditCntr();
  ClearSelection();
  CEtikette* label = CurrentLabel();
  if (!label) return;
  const CScreenMapping mapping = Mapping();
  // The first symbol whose box holds the point is edited. A double-click anywhere else only clears
  // the selection.
  for (COLEObj* symbol : label->m_Symbole) {
    if (!mapping.toPixel(toQRect(symbol->m_rect)).contains(event->position().toPoint())) continue;
    EditSymbol(symbol);
    return;
  }
}

void CTavikSorviaView::EditSymbol(COLEObj* symbol) {
  CSymbolBearbeiten dialog(this);
  const int result = dialog.exec();
  if (result == CSymbolBearbeiten::IDC_LOKAL) {
    // If the document refuses the local copy, nothing more happens. Otherwise the symbol list gets
    // the new name.
    if (!m_pDoc->MakeSymbolLocal(*symbol, fromQString(dialog.m_strName), fromQString(dialog.m_strDatei))) return;
    if (m_pSymbolBar) m_pSymbolBar->setSymbolNames(App().SymbolNames());
  } else if (result != CSymbolBearbeiten::IDC_GLOBAL) {
    return;
  }
  // The shared picture is edited: every label showing it changes.
  SetSelection(symbol, nullptr);
  if (symbol->m_pItem) OpenPictureForEditing(*symbol->m_pItem);
}

void CTavikSorviaView::OnCancelEditCntr() {
  // Pictures are edited in their own program; nothing is active in place here.
}

// ---------------------------------------------------------------- selection

void CTavikSorviaView::ClearSelection() { SetSelection(nullptr, nullptr); }

// ---------------------------------------------------------------- status bar

void CTavikSorviaView::UpdateStatusPanes() {
  // Nothing is shown without a status-bar callback.
  if (!setPaneText) return;
  const CPapierFormat* format = m_pDoc->PapierFormat();
  int x = 0, y = 0;
  if (format) {
    // m_ptMaus is in 0..1000 label units and the label size is in 0.1 mm, so units × size / 10000
    // gives mm. For example, 500 on a label 1000 wide gives 500 × 1000 / 10000 = 50 mm. The 64-bit
    // product keeps large values from overflowing.
    x = int(qint64(m_ptMaus.x()) * format->m_sizeEtikette.cx / 10000);
    y = int(qint64(m_ptMaus.y()) * format->m_sizeEtikette.cy / 10000);
  }
  setPaneText(ID_INDICATOR_POSITION, QStringLiteral("Position : %1 mm, %2 mm").arg(x).arg(y));
  if (format) {
    QString vorlage;
    // The template whose layout the document uses gives the name. When none matches, the pane
    // shows only " auf " and the format's name.
    for (const CVorlage* v : format->m_Vorlagen)
      if (v->m_pLayout == m_pDoc->Layout()) {
        vorlage = toQString(v->m_strName);
        break;
      }
    setPaneText(ID_INDICATOR_FORMAT, vorlage + QStringLiteral(" auf ") + toQString(format->m_strName));
  } else {
    setPaneText(ID_INDICATOR_FORMAT, QStringLiteral("Tavik.ini Importieren!"));
  }
  const int count = int(m_pDoc->Labels().size());
  // With no current label, the index pane shows the count over itself.
  const int number = CurrentLabel() ? m_pDoc->CurrentNumber() : count;
  setPaneText(ID_INDICATOR_INDEX, QStringLiteral(" %1 / %2 ").arg(number).arg(count));
}

// ---------------------------------------------------------------- property bars

void CTavikSorviaView::UpdatePropertyBar() {
  if (!m_pTextBar || !m_pSymbolBar) return;
  // While this flag is set, OnBarEdit ignores the bars, so filling their edits and lists never
  // writes back into the document.
  m_bBarUpdate = true;
  CEtikette* label = CurrentLabel();
  const QSize size = LabelSize();
  const QString copies = label ? QString::number(label->m_nAnzahl) : QString();
  auto setEdit = [](QLineEdit* edit, CSpinButton* spin, double mm) {
    edit->setText(mmText(mm));
    // The spin keeps whole millimetres: 12.7 mm sets it to 12.
    spin->setValue(int(mm));
  };
  for (CPropertyBar* bar : {static_cast<CPropertyBar*>(m_pTextBar), static_cast<CPropertyBar*>(m_pSymbolBar)}) {
    bar->EnableLabel(label != nullptr);
    bar->uebernehmenCheck()->setChecked(App().g_bUebernehmen);
  }
  if (m_pSelSymbol) {
    m_pTextBar->hide();
    m_pSymbolBar->show();
    setEdit(m_pSymbolBar->heightEdit(), m_pSymbolBar->heightSpin(), unitsToMm(m_pSelSymbol->m_rect.Height(), size.height()));
    setEdit(m_pSymbolBar->widthEdit(), m_pSymbolBar->widthSpin(), unitsToMm(m_pSelSymbol->m_rect.Width(), size.width()));
    m_pSymbolBar->anzahlEdit()->setText(copies);
    if (label) m_pSymbolBar->anzahlSpin()->setValue(label->m_nAnzahl);
    m_pSymbolBar->autoCheck()->setChecked(m_pSelSymbol->m_bAuto);
    // findText gives -1 for a name not in the list, which leaves the list with no current entry.
    m_pSymbolBar->symbolList()->setCurrentIndex(m_pSymbolBar->symbolList()->findText(toQString(m_pSelSymbol->m_strSymbol)));
  } else {
    m_pSymbolBar->hide();
    m_pTextBar->show();
    m_pTextBar->anzahlEdit()->setText(copies);
    if (label) m_pTextBar->anzahlSpin()->setValue(label->m_nAnzahl);
    if (!m_pSelFeld) {
      // Nothing to show: no values of a field selected before.
      m_pTextBar->ShowNoField();
    } else {
      m_pTextBar->EnableField(true);
      setEdit(m_pTextBar->heightEdit(), m_pTextBar->heightSpin(), unitsToMm(m_pSelFeld->m_rect.Height(), size.height()));
      m_pTextBar->heightEdit()->setEnabled(!m_pSelFeld->m_bAuto);
      m_pTextBar->heightSpin()->setEnabled(!m_pSelFeld->m_bAuto);
      setEdit(m_pTextBar->widthEdit(), m_pTextBar->widthSpin(), unitsToMm(m_pSelFeld->m_rect.Width(), size.width()));
      setEdit(m_pTextBar->sizeEdit(), m_pTextBar->sizeSpin(), fontSizeToMm(m_pSelFeld->m_nSchriftgroesse, size.height()));
      m_pTextBar->festCheck()->setChecked(!m_pSelFeld->m_bAuto);
      const CHARFORMAT& cf = m_pSelFeld->m_cf;
      QString face = toQString(cf.FaceName());
      // A face with the symbol charset is shown with " Symbol" appended, the form that OnFont
      // takes apart again.
      if (cf.bCharSet == CHARFORMAT::SYMBOL_CHARSET) face += QStringLiteral(" Symbol");
      m_pTextBar->fontList()->setCurrentIndex(m_pTextBar->fontList()->findText(face));
      m_pTextBar->fontList()->setEditText(face);
      // The style list's index is the low four bits of the effects, the same value OnStyle writes
      // back.
      m_pTextBar->styleList()->setCurrentIndex(int(cf.dwEffects & 0xF));
      // The list reads "Links", "Rechts", "Zentriert".
      const int32_t align = m_pSelFeld->m_nAlign;
      m_pTextBar->alignList()->setCurrentIndex(align == ALIGN_RIGHT ? 1 : align == ALIGN_CENTER ? 2 : 0);
    }
  }
  m_bBarUpdate = false;
}

void CTavikSorviaView::ConnectBars() {
  // A typed value applies when the user leaves the edit or presses Enter, so
  // that the bar never rewrites a number while it is being typed; an arrow
  // step applies at once.
  using Apply = std::function<void(const QString&)>;
  const auto edits = [this](QLineEdit* edit, CSpinButton* spin, const Apply& apply) {
    connect(edit, &QLineEdit::editingFinished, this, [this, apply, edit] {
      // isModified is true only after the user types, so leaving an edit that UpdatePropertyBar
      // just filled applies nothing. An arrow step always applies, since the spin has just written
      // the edit.
      if (edit->isModified()) OnBarEdit(apply, edit->text());
    });
    connect(spin, &CSpinButton::stepped, this, [this, apply, edit] { OnBarEdit(apply, edit->text()); });
  };
  const Apply anzahl = [this](const QString& text) { ApplyAnzahl(text); };
  // Lengths stay within the label: its width for widths, its height otherwise.
  const auto length = [this](bool across, auto apply) {
    return [this, across, apply](const QString& text) { ApplyLength(text, across, apply); };
  };
  edits(m_pTextBar->anzahlEdit(), m_pTextBar->anzahlSpin(), anzahl);
  edits(m_pSymbolBar->anzahlEdit(), m_pSymbolBar->anzahlSpin(), anzahl);
  // The font size is checked against the label's height like a length, then converted with that
  // height.
  edits(m_pTextBar->sizeEdit(), m_pTextBar->sizeSpin(), length(false, [this](double mm, int height) {
          if (m_pSelFeld) m_pDoc->SetFontSize(*m_pSelFeld, mmToFontSize(mm, height));
        }));
  edits(m_pTextBar->heightEdit(), m_pTextBar->heightSpin(), length(false, [this](double mm, int height) {
          if (m_pSelFeld) m_pDoc->SetFieldHeight(*m_pSelFeld, mmToUnits(mm, height));
        }));
  edits(m_pTextBar->widthEdit(), m_pTextBar->widthSpin(), length(true, [this](double mm, int width) {
          if (m_pSelFeld) m_pDoc->SetFieldWidth(*m_pSelFeld, mmToUnits(mm, width));
        }));
  edits(m_pSymbolBar->heightEdit(), m_pSymbolBar->heightSpin(), length(false, [this](double mm, int height) {
          if (m_pSelSymbol) m_pDoc->SetSymbolHeight(*m_pSelSymbol, mmToUnits(mm, height));
        }));
  edits(m_pSymbolBar->widthEdit(), m_pSymbolBar->widthSpin(), length(true, [this](double mm, int width) {
          if (m_pSelSymbol) m_pDoc->SetSymbolWidth(*m_pSelSymbol, mmToUnits(mm, width));
        }));
  connect(m_pTextBar->styleList(), &QComboBox::activated, this, &CTavikSorviaView::OnStyle);
  connect(m_pTextBar->fontList(), &QComboBox::textActivated, this, &CTavikSorviaView::OnFont);
  connect(m_pTextBar->alignList(), &QComboBox::activated, this, &CTavikSorviaView::OnAlign);
  connect(m_pTextBar->colorButton(), &QPushButton::clicked, this, &CTavikSorviaView::OnColor);
  connect(m_pTextBar->festCheck(), &QCheckBox::clicked, this, [this](bool fest) { OnAutoCheck(!fest); });
  connect(m_pSymbolBar->autoCheck(), &QCheckBox::clicked, this, &CTavikSorviaView::OnAutoCheck);
  connect(m_pSymbolBar->symbolList(), &QComboBox::textActivated, this, &CTavikSorviaView::OnSymbolChosen);
  connect(m_pTextBar->uebernehmenCheck(), &QCheckBox::clicked, this, &CTavikSorviaView::OnUebernehmen);
  connect(m_pSymbolBar->uebernehmenCheck(), &QCheckBox::clicked, this, &CTavikSorviaView::OnUebernehmen);
}

void CTavikSorviaView::OnBarEdit(const std::function<void(const QString&)>& apply, const QString& text) {
  if (m_bBarUpdate || m_bBarCheck || !CurrentLabel()) return;
  // The message box takes the focus; the edit must not report itself again.
  m_bBarCheck = true;
  apply(text);
  m_bBarCheck = false;
  // A refused entry: the bar shows the value kept.
  UpdatePropertyBar();
}

void CTavikSorviaView::ApplyAnzahl(const QString& text) {
  // A count that CheckTypedInteger does not accept within 0..32767 changes nothing.
  if (const std::optional<int> count = CheckTypedInteger(text, 0, 32767)) m_pDoc->SetAnzahl(*count, true);
}

void CTavikSorviaView::ApplyLength(const QString& text, bool across,
                                   const std::function<void(double mm, int dimension)>& apply) {
  const QSize size = LabelSize();
  const int dimension = across ? size.width() : size.height();
  // The label's size is in 0.1 mm, so the bound is in mm: a label 500 high allows at most 50 mm.
  if (const std::optional<double> mm = CheckTypedLength(text, dimension / 10.0)) apply(*mm, dimension);
}

void CTavikSorviaView::OnStyle(int index) {
  if (!m_pSelFeld) return;
  CHARFORMAT cf;
  // Only the effects are set, and the mask limits the change to them, so the face and size stay as
  // they are.
  cf.dwEffects = uint32_t(index);
  if (!m_pDoc->SetFieldCharFormat(*m_pSelFeld, cf, CHARFORMAT::kEffectsMask))
    messages::inform(QStringLiteral("Stil konnte nicht gewählt werden!"));
}

void CTavikSorviaView::OnFont(const QString& name) {
  if (!m_pSelFeld) return;
  CHARFORMAT cf;
  QString face = name;
  cf.bCharSet = CHARFORMAT::DEFAULT_CHARSET;
  // "Arial Symbol" becomes "Arial" with the symbol charset. A face named just "Symbol" is too
  // short, so it keeps its name and the default charset.
  if (face.endsWith(QStringLiteral("Symbol")) && face.size() >= 7) {
    face.chop(7);
    cf.bCharSet = CHARFORMAT::SYMBOL_CHARSET;
  }
  cf.SetFaceName(fromQString(face));
  if (!m_pDoc->SetFieldCharFormat(*m_pSelFeld, cf, CHARFORMAT::CFM_FACE | CHARFORMAT::CFM_CHARSET))
    messages::inform(QStringLiteral("Font konnte nicht gewählt werden!"));
}

void CTavikSorviaView::OnAlign(int index) {
  // The list reads "Links", "Rechts", "Zentriert".
  static const int32_t kAlign[] = {ALIGN_LEFT, ALIGN_RIGHT, ALIGN_CENTER};
  // Indexes outside the three entries, such as -1, change nothing.
  if (!m_pSelFeld || index < 0 || index > 2) return;
  if (!m_pDoc->SetFieldAlign(*m_pSelFeld, kAlign[index])) {
    messages::inform(QStringLiteral("Ausrichtung konnte nicht gewählt werden!"));
    return;
  }
  // The user goes on typing in the field.
  SelectField(m_pSelFeld);
}

void CTavikSorviaView::OnColor() {
  // The dialog starts at the field's colour, or at black when no field is selected. A cancelled
  // dialog gives an invalid colour, and nothing changes.
  const QColor chosen = QColorDialog::getColor(m_pSelFeld ? fromColorRef(m_pSelFeld->m_crColor) : Qt::black, this);
  if (chosen.isValid() && m_pSelFeld) m_pDoc->SetFieldColor(*m_pSelFeld, toColorRef(chosen));
}

void CTavikSorviaView::OnAutoCheck(bool checked) {
  // A selected symbol comes before a field. The text bar's "fest" box arrives here inverted, since
  // automatic means not fixed.
  if (m_pSelSymbol)
    m_pDoc->SetSymbolAuto(*m_pSelSymbol, checked);
  else if (m_pSelFeld)
    m_pDoc->SetFieldAuto(*m_pSelFeld, checked);
}

void CTavikSorviaView::OnSymbolChosen(const QString& name) {
  if (m_pSelSymbol) m_pDoc->ChangeSymbol(*m_pSelSymbol, fromQString(name));
}

void CTavikSorviaView::OnUebernehmen(bool checked) { m_pDoc->SetUebernehmen(checked); }

// ---------------------------------------------------------------- resize

void CTavikSorviaView::resizeEvent(QResizeEvent*) {
  // A widget with no area is not laid out. Otherwise every control moves to the new mapping.
  if (!size().isEmpty()) LayoutControls();
}

}  // namespace label
