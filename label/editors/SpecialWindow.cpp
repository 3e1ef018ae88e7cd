/*
 * Draws a working label and keeps it in step with the widget. Build copies a layout's fields: text
 * and price fields become CTavikObj copies, each with a CEditCtrlItem control looked up in
 * m_Controls, and symbol fields become COLEObj entries. All geometry goes through Mapping(), which
 * is built from m_sizeEtikette and the current widget size, so SetLabelSize and resizeEvent both
 * re-place the controls through LayoutControls. paintEvent draws the background, the label box,
 * the symbols and the frames, while mouse and key input only becomes signals. The window owns
 * every symbol, field and control, and Clear, also run by the destructor, deletes them.
 */
#include "SpecialWindow.h"

#include <qdrawutil.h>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "EditCtrlItem.h"
#include "Layout.h"
#include "MessageSeam.h"
#include "RectTracker.h"
#include "TavikSorvia.h"
#include "Units.h"

namespace label {

namespace {

const QColor kGrey(136, 136, 136);

}  // namespace

CSpecialWindow::CSpecialWindow(CTavikSorviaApp& app, QWidget* parent)
    : QWidget(parent), m_App(app), m_Doc(&app) {
  setObjectName(QStringLiteral("Special"));
  // paintEvent fills the whole rectangle before drawing, so Qt need not erase the background
  // first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

CSpecialWindow::~CSpecialWindow() {
  Clear();
}

void CSpecialWindow::SetLabelSize(const CSize& size) {
  m_sizeEtikette = size;
  LayoutControls();
  update();
}

CScreenMapping CSpecialWindow::Mapping() const {
  // The mapping is rebuilt on each call from the label size and the current widget size, so pixel
  // rectangles change after every resize.
  return CScreenMapping(QSize(m_sizeEtikette.cx, m_sizeEtikette.cy), size(), CScreenMapping::NoLimits);
}

QRect CSpecialWindow::PixelRect(const CRect& rect) const {
  return Mapping().toPixel(toQRect(rect));
}

CRect CSpecialWindow::LabelRect(const QRect& pixels) const {
  return toCRect(Mapping().toLabel(pixels));
}

QRect CSpecialWindow::TrackerRect(const CRect& rect) const {
  // The bounding box includes the handles drawn outside the rectangle, so a click on a handle
  // still hits the object.
  return CRectTracker(PixelRect(rect), CRectTracker::HandlesOutside).boundingRect();
}

QRect CSpecialWindow::FrameRect(const CRect& rect, bool textField) const {
  const QRect pixels = PixelRect(rect);
  // A text field's frame grows one pixel on each side: pixels (10,10) 100×20 become (9,9) 102×22.
  return textField ? pixels.adjusted(-1, -1, 1, 1) : pixels;
}

void CSpecialWindow::Clear() {
  // The selection pointers point into objects deleted below, so they are cleared first.
  m_pSelSymbol = nullptr;
  m_pSelFeld = nullptr;
  m_DragFrame.reset();
  for (COLEObj* symbol : m_Etikette.m_Symbole) delete symbol;
  // Controls are deleted while the field pointers that key the map still name live fields.
  for (const auto& [field, edit] : m_Controls) delete edit;
  m_Controls.clear();
  for (CTavikObj* field : m_Etikette.m_Texte) delete field;
  // The lists are emptied only after their elements are deleted, so no dangling pointer is left in
  // them.
  m_Etikette.m_Symbole.clear();
  m_Etikette.m_Texte.clear();
  update();
}

std::unique_ptr<COLEObj> CSpecialWindow::MakeSymbol(const std::string& name, const CRect& rect,
                                                    bool automatic) {
  auto symbol = std::make_unique<COLEObj>();
  // When even the fallback fails, the message is shown and the caller drops the field.
  if (!symbol->SetSymbolOrKein(name, &m_Doc)) {
    messages::inform(QStringLiteral("Das Symbol wird entfernt."));
    return nullptr;
  }
  symbol->m_rect = rect;
  symbol->m_bAuto = automatic;
  // The automatic width is fitted to the label size, which must therefore be set before Build.
  if (automatic) symbol->FitWidthToPicture(m_sizeEtikette);
  return symbol;
}

CTavikObj* CSpecialWindow::CopyField(const CTavikObj& source) {
  auto* copy = new CTavikObj;
  copy->m_rect = source.m_rect;
  copy->m_bSuchfeld = source.m_bSuchfeld;
  copy->m_nKind = source.m_nKind;
  copy->m_nStrichcode = source.m_nStrichcode;
  copy->m_cf = source.m_cf;
  // The colour bit is forced into the mask so the control shows m_crColor, whatever colour the
  // source's char format carried.
  copy->m_cf.dwMask |= CHARFORMAT::CFM_COLOR;
  copy->m_cf.crTextColor = source.m_crColor;
  copy->m_cf.bPitchAndFamily = 0;
  copy->m_cf.cbSize = CHARFORMAT::kSize;
  copy->m_strText = source.m_strText;
  copy->m_strDBLink = source.m_strDBLink;
  copy->m_crColor = source.m_crColor;
  copy->m_strStandardText = source.m_strText;
  copy->m_bAuto = source.m_bAuto;
  // An automatic field gets a font size derived from its rectangle, and the stored size is
  // ignored.
  copy->m_nSchriftgroesse = source.m_bAuto ? AutoFontSize(source.m_rect) : source.m_nSchriftgroesse;
  // An alignment the control does not know is shown left.
  copy->m_nAlign =
      source.m_nAlign >= ALIGN_LEFT && source.m_nAlign <= ALIGN_RIGHT ? source.m_nAlign : ALIGN_LEFT;
  return copy;
}

void CSpecialWindow::Build(const CLayout& layout) {
  Clear();
  for (const CTavikObj* field : layout.m_Objekte) {
    // Symbol fields go to m_Symbole and all other kinds to m_Texte, each list keeping the layout's
    // order.
    if (field->m_nKind == FIELD_SYMBOL) {
      std::unique_ptr<COLEObj> symbol = MakeSymbol(field->m_strText, field->m_rect, field->m_bAuto);
      if (!symbol) continue;
      symbol->m_strDBLink = field->m_strDBLink;
      symbol->m_bSuchfeld = field->m_bSuchfeld;
      // Ownership passes to the raw pointer list, which Clear deletes.
      m_Etikette.m_Symbole.push_back(symbol.release());
      continue;
    }
    CTavikObj* copy = CopyField(*field);
    m_Etikette.m_Texte.push_back(copy);
    // The copy stays in the label even when its control fails; LayoutControls then skips it.
    CreateControl(copy);
  }
  // The controls are placed once all of them exist.
  LayoutControls();
}

bool CSpecialWindow::CreateControl(CTavikObj* field) {
  CEditCtrlItem* edit = CEditCtrlItem::Create(field, this, PixelRect(field->m_rect));
  // A failed Create leaves no map entry, so Control returns nullptr for this field.
  if (!edit) return false;
  m_Controls[field] = edit;
  edit->setObjectName(QString::number(IDC_FELD));
  // The user does not type into fields here: a click selects them on the surface.
  edit->setAttribute(Qt::WA_TransparentForMouseEvents);
  // With no focus in the controls, arrow keys and Delete reach the surface's keyPressEvent.
  edit->setFocusPolicy(Qt::NoFocus);
  ApplyFontHeight(field);
  return true;
}

CEditCtrlItem* CSpecialWindow::Control(const CTavikObj* field) const {
  const auto it = m_Controls.find(field);
  // Returns nullptr for symbols, for fields not in the label and for fields whose control failed.
  return it == m_Controls.end() ? nullptr : it->second;
}

void CSpecialWindow::DeleteField(CTavikObj* field, CTavikObj* replacement) {
  const auto it = std::find(m_Etikette.m_Texte.begin(), m_Etikette.m_Texte.end(), field);
  // A field that is not in the working label is left untouched, and the caller keeps it.
  if (it == m_Etikette.m_Texte.end()) return;
  // The replacement takes the same list position, so the drawing and stacking order stays.
  if (replacement)
    *it = replacement;
  else
    m_Etikette.m_Texte.erase(it);
  // The control is found by the field's address, so it goes before the field itself is deleted.
  delete Control(field);
  m_Controls.erase(field);
  delete field;
}

void CSpecialWindow::ApplyFontHeight(CTavikObj* field) {
  if (CEditCtrlItem* edit = Control(field))
    edit->SetCharHeight(Mapping().heightToTwips(field->m_nSchriftgroesse, logicalDpiY()));
}

void CSpecialWindow::LayoutControls() {
  const CScreenMapping mapping = Mapping();
  for (CTavikObj* field : m_Etikette.m_Texte) {
    CEditCtrlItem* edit = Control(field);
    if (!edit) continue;
    edit->setGeometry(mapping.toPixel(toQRect(field->m_rect)));
    edit->SetCharHeight(mapping.heightToTwips(field->m_nSchriftgroesse, logicalDpiY()));
    // Every control with a field is shown here, after it has been moved.
    edit->show();
  }
}

void CSpecialWindow::SetSelection(const COLEObj* symbol, const CTavikObj* field) {
  m_pSelSymbol = symbol;
  m_pSelFeld = field;
  update();
}

void CSpecialWindow::SetDragFrame(const std::optional<QRect>& frame) {
  // The old frame is kept so that both the area it left and the area it now covers are repainted.
  const std::optional<QRect> before = m_DragFrame;
  m_DragFrame = frame;
  UpdateFrame(before, frame);
}

void CSpecialWindow::UpdateFrame(const std::optional<QRect>& before, const std::optional<QRect>& after) {
  // Only what the frame covered and covers is painted again, so that a drag
  // does not repaint every field.
  QRegion region;
  for (const auto& r : {before, after})
    if (r) region += CRectTracker(*r, CRectTracker::HandlesOutside).boundingRect().adjusted(-1, -1, 1, 1);
  update(region);
}

void CSpecialWindow::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  // Clipping to the damaged region keeps the small repaints from UpdateFrame cheap.
  painter.setClipRegion(event->region());
  painter.fillRect(rect(), kGrey);
  const CScreenMapping mapping = Mapping();
  painter.save();
  painter.setTransform(mapping.transform());
  // Width 0 is Qt's cosmetic pen, one pixel wide whatever the transform.
  painter.setPen(QPen(Qt::black, 0));
  painter.setBrush(Qt::white);
  // The label box is the square 0..1000 in the mapping's transformed coordinates, drawn white over
  // the grey.
  painter.drawRect(QRect(0, 0, 1000, 1000));
  painter.restore();

  for (const COLEObj* symbol : m_Etikette.m_Symbole) {
    const QRect pixels = mapping.toPixel(toQRect(symbol->m_rect));
    if (m_bSymbolRects) {
      painter.setPen(QPen(Qt::black, 0));
      painter.setBrush(Qt::white);
      // The outline is shrunk by one pixel on the right and bottom so it stays inside the symbol's
      // pixel rectangle.
      painter.drawRect(pixels.adjusted(0, 0, -1, -1));
    }
    if (symbol->m_pItem) symbol->m_pItem->Draw(painter, QRectF(pixels));
    // While a drag frame exists, the selection frame is hidden and the drag frame is drawn
    // instead.
    if (symbol == m_pSelSymbol && !m_DragFrame)
      CRectTracker(FrameRect(symbol->m_rect, false), CRectTracker::HandlesOutside).draw(painter);
  }
  if (m_pSelFeld && !m_DragFrame)
    CRectTracker(FrameRect(m_pSelFeld->m_rect, true), CRectTracker::HandlesOutside).draw(painter);
  if (m_DragFrame) CRectTracker(*m_DragFrame, CRectTracker::HandlesOutside).draw(painter);
  // The sunken one-pixel border is drawn last, over everything else.
  qDrawShadePanel(&painter, rect(), palette(), true, 1);
}

void CSpecialWindow::resizeEvent(QResizeEvent*) {
  // A resize changes the mapping, so the controls must move with it.
  LayoutControls();
}

void CSpecialWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // Taking focus on a click lets the following arrow keys reach keyPressEvent.
  setFocus(Qt::MouseFocusReason);
  // Points are widget pixels; LabelRect turns them into label coordinates.
  emit pressed(event->position().toPoint());
}

void CSpecialWindow::mouseMoveEvent(QMouseEvent* event) {
  // Move events carry no single button, so the held buttons are tested.
  if (event->buttons() & Qt::LeftButton) emit dragged(event->position().toPoint());
}

void CSpecialWindow::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) emit released(event->position().toPoint());
}

void CSpecialWindow::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) emit doubleClicked(event->position().toPoint());
}

void CSpecialWindow::keyPressEvent(QKeyEvent* event) {
  // The keys that select and work the fields without a mouse.
  switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Delete:
      emit keyPressed(event->key());
      return;
    default:
      // Other keys go to QWidget's default handling.
      QWidget::keyPressEvent(event);
  }
}

}  // namespace label
