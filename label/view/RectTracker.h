#pragma once
// A move/resize frame with eight handles around a rectangle in pixels, as the
// user drags it: a press on a handle resizes, a press inside moves.

#include <QRect>

class QPainter;

namespace label {

class CRectTracker {
 public:
  enum Style { HandlesOutside, HandlesInside };
  // What a point hits: nothing, the inside, or one of the eight handles
  // (top-left, top-right, bottom-right, bottom-left, top, right, bottom, left).
  enum Hit { HitNothing = -1, HitTopLeft, HitTopRight, HitBottomRight, HitBottomLeft, HitTop, HitRight, HitBottom,
             HitLeft, HitMiddle };

  static constexpr int kHandleSize = 6;

  CRectTracker(const QRect& rect, Style style) : m_rect(rect), m_style(style) {}

  QRect rect() const { return m_rect; }
  void setRect(const QRect& rect) { m_rect = rect; }
  Hit hitTest(QPoint point) const;
  // The area the frame and its handles cover.
  QRect boundingRect() const;
  void draw(QPainter& painter) const;
  Qt::CursorShape cursorFor(Hit hit) const;

  // Dragging: begin at a point with what it hit, follow the pointer, and end
  // with whether the rectangle changed.
  void beginDrag(QPoint point, Hit hit);
  void dragTo(QPoint point);
  bool endDrag();
  bool dragging() const { return m_hitDrag != HitNothing; }
  QRect startRect() const { return m_rectStart; }
  QPoint startPoint() const { return m_ptStart; }

 private:
  QRect handleRect(Hit hit) const;

  QRect m_rect;
  Style m_style;
  Hit m_hitDrag = HitNothing;
  QPoint m_ptStart;
  QRect m_rectStart;
};

}  // namespace label
