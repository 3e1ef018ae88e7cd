#pragma once
// What one paint gives the elements: the page's back buffer, a painter on it
// and the region that needs drawing. Elements paint in the order the page
// lists them, each only where its rectangle meets the region.

#include <algorithm>
#include <climits>

#include <QImage>
#include <QPainter>
#include <QRegion>

#include "Element.h"

namespace autorun {

class CPaintContext {
 public:
  CPaintContext(QImage& buffer, const QRegion& update) : m_buffer(buffer), m_painter(&buffer), m_update(update) {}

  QPainter& Painter() { return m_painter; }
  // The pixels painted so far (text backgrounds blend into them).
  QImage& Buffer() { return m_buffer; }
  const QRegion& UpdateRegion() const { return m_update; }
  bool Meets(const QRect& rect) const { return m_update.intersects(rect); }

 private:
  QImage& m_buffer;
  QPainter m_painter;
  QRegion m_update;
};

// The rectangle as Qt counts it (right and bottom edges outside, as in CRect).
inline QRect toQRect(const CRect& rect) {
  const long long width = static_cast<long long>(rect.right) - rect.left;
  const long long height = static_cast<long long>(rect.bottom) - rect.top;
  return QRect(rect.left, rect.top, static_cast<int>(std::clamp(width, 0LL, 1LL << 30)),
               static_cast<int>(std::clamp(height, 0LL, 1LL << 30)));
}

// x + extent without overflow: positions and sizes come from project files.
inline int addClamped(long long x, long long extent) {
  return static_cast<int>(std::clamp(x + extent, static_cast<long long>(INT_MIN), static_cast<long long>(INT_MAX)));
}

}  // namespace autorun
