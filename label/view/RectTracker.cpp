/*
 * Draws a selection frame with eight square handles and turns mouse drags into a new rectangle.
 * hitTest and cursorFor tell which part lies under the pointer. beginDrag records the start point
 * and rectangle, dragTo recomputes the frame from them, and endDrag reports whether the frame
 * changed. Depending on m_style, the handles sit inside or outside the frame.
 */
#include "RectTracker.h"

#include <QPainter>

namespace label {

QRect CRectTracker::handleRect(Hit hit) const {
  const QRect r = m_rect;
  // Outside handles sit just beyond the frame, inside handles just within.
  const int out = m_style == HandlesOutside ? kHandleSize : 0;
  // Outside handles begin at the frame's right or bottom edge and inside handles end there; midX
  // centres a handle as left + (width - handle size) / 2.
  const int left = r.left() - out, right = r.left() + r.width() + out - kHandleSize;
  const int top = r.top() - out, bottom = r.top() + r.height() + out - kHandleSize;
  const int midX = r.left() + (r.width() - kHandleSize) / 2, midY = r.top() + (r.height() - kHandleSize) / 2;
  QPoint at;
  switch (hit) {
    case HitTopLeft: at = {left, top}; break;
    case HitTopRight: at = {right, top}; break;
    case HitBottomRight: at = {right, bottom}; break;
    case HitBottomLeft: at = {left, bottom}; break;
    case HitTop: at = {midX, top}; break;
    case HitRight: at = {right, midY}; break;
    case HitBottom: at = {midX, bottom}; break;
    case HitLeft: at = {left, midY}; break;
    // HitMiddle and HitNothing have no handle and get an empty rectangle.
    default: return {};
  }
  return QRect(at, QSize(kHandleSize, kHandleSize));
}

CRectTracker::Hit CRectTracker::hitTest(QPoint point) const {
  // Handles are tested before the body, so a point on an inner handle resizes rather than moves;
  // where the handles of a small frame overlap, the first in enum order wins.
  for (int h = HitTopLeft; h <= HitLeft; ++h)
    if (handleRect(Hit(h)).contains(point)) return Hit(h);
  return m_rect.contains(point) ? HitMiddle : HitNothing;
}

QRect CRectTracker::boundingRect() const {
  const int out = m_style == HandlesOutside ? kHandleSize : 0;
  return m_rect.adjusted(-out, -out, out, out);
}

void CRectTracker::draw(QPainter& painter) const {
  painter.save();
  painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
  painter.setBrush(Qt::NoBrush);
  // Shrinking by one pixel keeps the 1-pixel outline within m_rect, since QPainter's drawRect
  // outlines one pixel wider and taller than the rectangle.
  painter.drawRect(m_rect.adjusted(0, 0, -1, -1));
  for (int h = HitTopLeft; h <= HitLeft; ++h) painter.fillRect(handleRect(Hit(h)), Qt::black);
  painter.restore();
}

Qt::CursorShape CRectTracker::cursorFor(Hit hit) const {
  switch (hit) {
    case HitTopLeft:
    case HitBottomRight: return Qt::SizeFDiagCursor;
    case HitTopRight:
    case HitBottomLeft: return Qt::SizeBDiagCursor;
    case HitTop:
    case HitBottom: return Qt::SizeVerCursor;
    case HitLeft:
    case HitRight: return Qt::SizeHorCursor;
    case HitMiddle: return Qt::SizeAllCursor;
    default: return Qt::ArrowCursor;
  }
}

void CRectTracker::beginDrag(QPoint point, Hit hit) {
  m_hitDrag = hit;
  m_ptStart = point;
  m_rectStart = m_rect;
}

void CRectTracker::dragTo(QPoint point) {
  if (!dragging()) return;
  // The offset is measured from the drag start, not from the last move, so repeated moves do not
  // accumulate.
  const QPoint d = point - m_ptStart;
  int l = m_rectStart.left(), t = m_rectStart.top();
  int r = l + m_rectStart.width(), b = t + m_rectStart.height();
  switch (m_hitDrag) {
    case HitMiddle: l += d.x(); r += d.x(); t += d.y(); b += d.y(); break;
    case HitTopLeft: l += d.x(); t += d.y(); break;
    case HitTopRight: r += d.x(); t += d.y(); break;
    case HitBottomRight: r += d.x(); b += d.y(); break;
    case HitBottomLeft: l += d.x(); b += d.y(); break;
    case HitTop: t += d.y(); break;
    case HitRight: r += d.x(); break;
    case HitBottom: b += d.y(); break;
    case HitLeft: l += d.x(); break;
    default: break;
  }
  // A frame dragged over its opposite edge turns around instead of going negative.
  m_rect = QRect(QPoint(std::min(l, r), std::min(t, b)), QSize(std::abs(r - l), std::abs(b - t)));
}

bool CRectTracker::endDrag() {
  // True only when the frame ended somewhere other than where the drag began.
  m_hitDrag = HitNothing;
  return m_rect != m_rectStart;
}

}  // namespace label
