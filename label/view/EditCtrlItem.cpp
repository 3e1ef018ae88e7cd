#include "EditCtrlItem.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>

#include "ColorRef.h"
#include "MessageSeam.h"
#include "Text.h"

namespace label {

namespace {

// Keys that belong to the main window's accelerators even while a field has the focus.
bool isFrameAccelerator(const QKeyEvent* key) {
  const int k = key->key();
  const auto mods = key->modifiers() & ~Qt::KeypadModifier;
  if (mods == Qt::NoModifier)
    return k == Qt::Key_Home || k == Qt::Key_End || k == Qt::Key_PageUp || k == Qt::Key_PageDown ||
           k == Qt::Key_Escape;
  if (mods == Qt::ControlModifier)
    return k == Qt::Key_C || k == Qt::Key_X || k == Qt::Key_V || k == Qt::Key_N || k == Qt::Key_L ||
           k == Qt::Key_P || k == Qt::Key_D;
  return false;
}

}  // namespace

CEditCtrlItem* CEditCtrlItem::Create(CTavikObj* field, QWidget* parent, const QRect& pixelRect) {
  if (field->m_nAlign < ALIGN_LEFT || field->m_nAlign > ALIGN_RIGHT) {
    messages::inform(QStringLiteral("Fehler,/nDas Fenster konnte nicht geöffnet werden!"));
    return nullptr;
  }
  auto* edit = new CEditCtrlItem(field, parent);
  edit->setGeometry(pixelRect);
  edit->RequestResize();  // ignored: the control is still hidden
  // The stored twips height is used until the view applies the screen height.
  edit->SetDefaultCharFormat(field->m_cf, kCreateMask);
  edit->SetFieldText(field->m_strText);
  return edit;
}

CEditCtrlItem::CEditCtrlItem(CTavikObj* field, QWidget* parent) : QTextEdit(parent), m_pField(field) {
  hide();
  setEnabled(false);
  setAcceptRichText(false);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setLineWrapMode(QTextEdit::WidgetWidth);
  document()->setDocumentMargin(1);
  m_cf = field->m_cf;
  // A screen reader names the field as the template does ("Artikel", "Preis").
  setAccessibleName(toQString(field->m_strStandardText));
  SetAlignment(field->m_nAlign);
  connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
          [this] { RequestResize(); });
  field->m_pEdit = this;
}

CEditCtrlItem::~CEditCtrlItem() {
  blockSignals(true);
  if (m_pField && m_pField->m_pEdit == this) m_pField->m_pEdit = nullptr;
}

unsigned CEditCtrlItem::ParagraphAlignment() const {
  const Qt::Alignment a = document()->defaultTextOption().alignment() & Qt::AlignHorizontal_Mask;
  if (a & Qt::AlignHCenter) return PFA_CENTER;
  if (a & Qt::AlignRight) return PFA_RIGHT;
  return PFA_LEFT;
}

std::string CEditCtrlItem::Text() const { return FromControlText(toPlainText()); }

CHARFORMAT CEditCtrlItem::CharFormat() const { return m_cf; }

bool CEditCtrlItem::MergeCharFormat(CHARFORMAT& base, const CHARFORMAT& cf, uint32_t mask) {
  if ((mask & CHARFORMAT::CFM_FACE) && cf.FaceName().empty()) return false;
  const uint32_t effectBits = mask & (CHARFORMAT::CFM_BOLD | CHARFORMAT::CFM_ITALIC | CHARFORMAT::CFM_UNDERLINE |
                                      CFM_STRIKEOUT);
  base.dwEffects = (base.dwEffects & ~effectBits) | (cf.dwEffects & effectBits);
  if (mask & CHARFORMAT::CFM_SIZE) base.yHeight = cf.yHeight;
  if (mask & CHARFORMAT::CFM_COLOR) base.crTextColor = cf.crTextColor;
  if (mask & CHARFORMAT::CFM_FACE) base.SetFaceName(cf.FaceName());
  if (mask & CHARFORMAT::CFM_CHARSET) base.bCharSet = cf.bCharSet;
  base.dwMask |= mask;
  base.cbSize = CHARFORMAT::kSize;
  return true;
}

bool CEditCtrlItem::SetDefaultCharFormat(const CHARFORMAT& cf, uint32_t mask) {
  if (!MergeCharFormat(m_cf, cf, mask)) return false;
  applyFormat();
  return true;
}

QString CEditCtrlItem::ToControlText(const std::string& bytes) {
  QString text = toQString(bytes);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return text;
}

std::string CEditCtrlItem::FromControlText(QString text) {
  // Paragraphs end with CR LF in stored texts, as the platform's control gives them.
  text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  return fromQString(text);
}

void CEditCtrlItem::DeriveReported(CTavikObj& field, int twips) {
  if (field.m_nAlign < ALIGN_LEFT || field.m_nAlign > ALIGN_RIGHT) return;
  CHARFORMAT cf = field.m_cf;
  MergeCharFormat(cf, field.m_cf, kCreateMask);
  cf.yHeight = twips;
  cf.dwMask |= CHARFORMAT::CFM_SIZE;
  field.m_cf = cf;
  field.m_strText = FromControlText(ToControlText(field.m_strText));
}

void CEditCtrlItem::SetCharHeight(int twips) {
  // Every redraw sets the height; formatting a long text anew each time
  // would make each redraw cost as much as the text is long.
  if (m_cf.yHeight == twips && (m_cf.dwMask & CHARFORMAT::CFM_SIZE)) return;
  m_cf.yHeight = twips;
  m_cf.dwMask |= CHARFORMAT::CFM_SIZE;
  applyFormat();
}

void CEditCtrlItem::SetTextColor(uint32_t colorref) {
  m_cf.crTextColor = colorref;
  m_cf.dwMask |= CHARFORMAT::CFM_COLOR;
  applyFormat();
}

void CEditCtrlItem::applyFormat() {
  QFont font(toQString(m_cf.FaceName()));
  // A twip is 1/20 point.
  if (m_cf.yHeight > 0) font.setPointSizeF(m_cf.yHeight / 20.0);
  font.setBold(m_cf.dwEffects & CHARFORMAT::CFE_BOLD);
  font.setItalic(m_cf.dwEffects & CHARFORMAT::CFE_ITALIC);
  font.setUnderline(m_cf.dwEffects & CHARFORMAT::CFE_UNDERLINE);
  font.setStrikeOut(m_cf.dwEffects & CFE_STRIKEOUT);
  // A field has one format for all its text, so the text carries none of its
  // own: the document's font and the palette's text colour format it whole,
  // without a pass over a text that may be megabytes long.
  document()->setDefaultFont(font);
  QPalette p = palette();
  p.setColor(QPalette::Text, fromColorRef(m_cf.crTextColor));  // also while the control is disabled
  setPalette(p);
}

void CEditCtrlItem::SetFieldText(const std::string& bytes) {
  setPlainText(ToControlText(bytes));
  moveCursor(QTextCursor::End);
}

void CEditCtrlItem::SetBackground(const QColor& color) {
  QPalette p = palette();
  p.setColor(QPalette::Base, color);
  setPalette(p);
}

void CEditCtrlItem::SetAlignment(int32_t nAlign) {
  // Paragraphs typed later take the document's alignment as well.
  QTextOption option = document()->defaultTextOption();
  option.setAlignment(nAlign == ALIGN_CENTER ? Qt::AlignHCenter : nAlign == ALIGN_RIGHT ? Qt::AlignRight : Qt::AlignLeft);
  document()->setDefaultTextOption(option);
}

void CEditCtrlItem::SelectAllHidden() {
  // The selection stays, but an unfocused control shows none.
  selectAll();
}

bool CEditCtrlItem::ShowDefaultTextIfEmpty() {
  const std::string text = Text();
  if (!text.empty() && text != m_pField->m_strStandardText) return false;
  SetFieldText(m_pField->m_strStandardText);
  SetTextColor(kDefaultTextColor);
  m_pField->m_strText = m_pField->m_strStandardText;
  return true;
}

void CEditCtrlItem::RequestResize() {
  if (!m_bRequests || !isVisible()) return;
  const int needed = int(document()->size().height()) + 2 * frameWidth();
  if (needed == m_nRequestedHeight && needed == height()) return;
  m_nRequestedHeight = needed;
  emit sizeRequested(QRect(geometry().topLeft(), QSize(width(), needed)));
}

void CEditCtrlItem::DropTracker() {
  if (!m_pTracker) return;
  m_pTracker.reset();
  viewport()->update();
}

int tabStep(const QKeyEvent* event) {
  const int key = event->key();
  if ((key != Qt::Key_Tab && key != Qt::Key_Backtab) || event->isAutoRepeat()) return 0;
  if (event->modifiers() & Qt::ControlModifier) return 2;
  return key == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier) ? -1 : 1;
}

bool CEditCtrlItem::event(QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride && isFrameAccelerator(static_cast<QKeyEvent*>(event))) {
    // Not taken here, so that the main window's accelerator fires.
    event->ignore();
    return true;
  }
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) return true;  // Tab acts on its release
  }
  return QTextEdit::event(event);
}

void CEditCtrlItem::focusInEvent(QFocusEvent* event) {
  QTextEdit::focusInEvent(event);
  if (Text() == m_pField->m_strStandardText) {
    SetFieldText(std::string());
    SetTextColor(m_pField->m_crColor);
  } else {
    m_pField->m_strText = Text();
  }
  emit focusGained();
}

void CEditCtrlItem::showEvent(QShowEvent* event) {
  // A field shows its text from the top, as it prints. The text edit would
  // scroll to the caret on its first showing, and each scroll of a control
  // looks at every field it overlaps: on a label of thousands of fields,
  // showing them would cost the square of their number.
  QAbstractScrollArea::showEvent(event);
}

void CEditCtrlItem::focusOutEvent(QFocusEvent* event) {
  QTextEdit::focusOutEvent(event);
  emit focusLost();
}

void CEditCtrlItem::keyReleaseEvent(QKeyEvent* event) {
  if (const int step = tabStep(event)) {
    emit tabReleased(step);
    return;
  }
  QTextEdit::keyReleaseEvent(event);
}

void CEditCtrlItem::mousePressEvent(QMouseEvent* event) {
  emit pressed();
  if (m_pTracker && event->button() == Qt::LeftButton) {
    const QPoint local = event->position().toPoint();
    const auto hit = m_pTracker->hitTest(local);
    if (hit != CRectTracker::HitNothing) {
      // The drag works in the parent's pixels, where the control moves.
      m_rectDragStart = geometry();
      m_pTracker->setRect(geometry());
      m_pTracker->beginDrag(mapToParent(local), hit);
      return;
    }
  }
  QTextEdit::mousePressEvent(event);
}

void CEditCtrlItem::mouseMoveEvent(QMouseEvent* event) {
  if (m_pTracker && m_pTracker->dragging()) {
    // The tracker works in the parent's pixels; the control follows it live.
    m_pTracker->dragTo(mapToParent(event->position().toPoint()));
    setGeometry(m_pTracker->rect());
    return;
  }
  QTextEdit::mouseMoveEvent(event);
}

void CEditCtrlItem::mouseReleaseEvent(QMouseEvent* event) {
  if (m_pTracker && m_pTracker->dragging()) {
    const bool changed = m_pTracker->endDrag();
    const QRect newRect = m_pTracker->rect();
    m_pTracker->setRect(rect());
    if (changed) emit trackerDragged(m_rectDragStart, newRect);
    return;
  }
  QTextEdit::mouseReleaseEvent(event);
}

void CEditCtrlItem::mouseDoubleClickEvent(QMouseEvent* event) {
  emit doubleClicked();
  if (m_pTracker) {
    DropTracker();
    QTextEdit::mouseDoubleClickEvent(event);
    return;
  }
  m_pTracker = std::make_unique<CRectTracker>(rect(), CRectTracker::HandlesInside);
  viewport()->update();
}

void CEditCtrlItem::paintEvent(QPaintEvent* event) {
  QTextEdit::paintEvent(event);
  if (!m_pTracker) return;
  QPainter painter(viewport());
  CRectTracker frame(viewport()->rect(), CRectTracker::HandlesInside);
  frame.draw(painter);
}

}  // namespace label
