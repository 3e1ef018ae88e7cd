#include "EditCtrlItem.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>

#include "ColorRef.h"
#include "MessageSeam.h"
#include "Strichcode.h"
#include "StrichcodeBild.h"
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
  edit->ShowFormat();
  edit->ShowText();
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
  // Lines break at blanks only, as they print; a word wider than the field
  // runs past its edge. Breaking such a word anywhere would lay each of its
  // lines out anew from the word's start: a long text without blanks would
  // take minutes.
  setWordWrapMode(QTextOption::WordWrap);
  document()->setDocumentMargin(1);
  m_cf = field->m_cf;
  // A screen reader names the field as the template does ("Artikel", "Preis").
  setAccessibleName(toQString(field->m_strStandardText));
  ShowAlignment();
  connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
          [this] { RequestResize(); });
}

// A control that goes while it has the focus does not report the focus lost.
CEditCtrlItem::~CEditCtrlItem() { blockSignals(true); }

unsigned CEditCtrlItem::ParagraphAlignment() const {
  const Qt::Alignment a = document()->defaultTextOption().alignment() & Qt::AlignHorizontal_Mask;
  if (a & Qt::AlignHCenter) return PFA_CENTER;
  if (a & Qt::AlignRight) return PFA_RIGHT;
  return PFA_LEFT;
}

std::string CEditCtrlItem::Text() const { return FromControlText(toPlainText()); }

void CEditCtrlItem::ShowText() {
  // Setting the same text again would move the caret and forget the typing's undo.
  if (Text() != m_pField->m_strText) SetPlainFieldText(m_pField->m_strText);
}

void CEditCtrlItem::ShowFormat() {
  // The screen height stays: the field's stored height is that of another screen.
  const int twips = m_cf.yHeight;
  const bool sized = m_cf.dwMask & CHARFORMAT::CFM_SIZE;
  m_cf = m_pField->m_cf;
  if (sized) m_cf.yHeight = twips;
  m_cf.dwMask |= CHARFORMAT::CFM_SIZE;
  // While the user types over a default text, the text takes the field's colour.
  if (hasFocus() && m_pField->m_strText == m_pField->m_strStandardText) m_cf.crTextColor = m_pField->m_crColor;
  applyFormat();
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
  font.setStrikeOut(m_cf.dwEffects & CHARFORMAT::CFE_STRIKEOUT);
  // A field has one format for all its text, so the text carries none of its
  // own: the document's font and the palette's text colour format it whole,
  // without a pass over a text that may be megabytes long.
  document()->setDefaultFont(font);
  QPalette p = palette();
  p.setColor(QPalette::Text, fromColorRef(m_cf.crTextColor));  // also while the control is disabled
  setPalette(p);
}

void CEditCtrlItem::SetPlainFieldText(const std::string& bytes) {
  setPlainText(ToControlText(bytes));
  moveCursor(QTextCursor::End);
}

void CEditCtrlItem::SetBackground(const QColor& color) {
  QPalette p = palette();
  p.setColor(QPalette::Base, color);
  setPalette(p);
}

void CEditCtrlItem::SetCut(bool cut) {
  if (cut == m_bCut) return;
  m_bCut = cut;
  viewport()->update();
}

void CEditCtrlItem::ShowAlignment() {
  // Paragraphs typed later take the document's alignment as well.
  const int32_t align = m_pField->m_nAlign;
  QTextOption option = document()->defaultTextOption();
  option.setAlignment(align == ALIGN_CENTER ? Qt::AlignHCenter : align == ALIGN_RIGHT ? Qt::AlignRight : Qt::AlignLeft);
  document()->setDefaultTextOption(option);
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
  if (event->type() == QEvent::ShortcutOverride) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Undo and redo take back the typing in the field first, then the stack's steps.
    const bool undo = key->keyCombination() == QKeyCombination(Qt::CTRL | Qt::Key_Z);
    const bool redo = key->keyCombination() == QKeyCombination(Qt::CTRL | Qt::Key_Y) ||
                      key->keyCombination() == QKeyCombination(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
    if (isFrameAccelerator(key) || (undo && !document()->isUndoAvailable()) ||
        (redo && !document()->isRedoAvailable())) {
      // Not taken here, so that the main window's accelerator fires.
      event->ignore();
      return true;
    }
  }
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) return true;  // Tab acts on its release
  }
  return QTextEdit::event(event);
}

void CEditCtrlItem::focusInEvent(QFocusEvent* event) {
  QTextEdit::focusInEvent(event);
  // The user types over a default text, in the field's own colour.
  if (Text() == m_pField->m_strStandardText) {
    SetPlainFieldText(std::string());
    SetTextColor(m_pField->m_crColor);
  }
  emit focusGained();
  if (m_pField->m_nKind == FIELD_BARCODE) viewport()->update();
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
  // What the field holds now: the text committed, or the default text again.
  ShowText();
  ShowFormat();
  if (m_pField->m_nKind == FIELD_BARCODE) viewport()->update();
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
  // A barcode field shows its barcode (grey for a default text), and its text
  // while the user types it or when it can be no barcode.
  const bool barcode = m_pField->m_nKind == FIELD_BARCODE;
  const bool ownText = Text() != m_pField->m_strStandardText;
  std::optional<CStrichcodeBild> bild;
  if (barcode && !hasFocus()) bild = CStrichcodeBild::Make(m_pField->m_nStrichcode, Text());
  if (bild) {
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), viewport()->palette().color(viewport()->backgroundRole()));
    bild->Draw(painter, QRectF(viewport()->rect()), fromColorRef(m_cf.crTextColor), m_pField->m_nAlign);
  } else {
    QTextEdit::paintEvent(event);
  }
  QPainter painter(viewport());
  // A text that cannot be a barcode gets a red frame, as it does not print.
  if (barcode && ownText && StrichcodeFehler(m_pField->m_nStrichcode, Text())) {
    painter.setPen(QPen(Qt::red, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(viewport()->rect()).adjusted(1, 1, -1, -1));
  }
  if (m_bCut) {
    // The bottom right corner, where the text runs on.
    const QRect r = viewport()->rect();
    const int side = std::max(6, std::min(r.width(), r.height()) / 4);
    const QPointF corner[] = {QPointF(r.right() + 1, r.bottom() + 1 - side), QPointF(r.right() + 1, r.bottom() + 1),
                              QPointF(r.right() + 1 - side, r.bottom() + 1)};
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::red);
    painter.drawPolygon(corner, 3);
  }
  if (!m_pTracker) return;
  CRectTracker frame(viewport()->rect(), CRectTracker::HandlesInside);
  frame.draw(painter);
}

}  // namespace label
