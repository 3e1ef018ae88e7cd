#include "ScreenMapping.h"

#include <cmath>
#include <cstdlib>

namespace label {

namespace {

int mulDiv(int value, int num, int den) { return den == 0 ? 0 : int(std::lround(double(value) * num / den)); }

}  // namespace

CScreenMapping::CScreenMapping(QSize labelSize, QSize client, Limits limits) {
  // A very small window is mapped as if it were 100 pixels wide and high;
  // without that limit one pixel still keeps the ratios finite.
  const int least = limits == ViewLimits ? 100 : 1;
  const int cw = std::max(client.width(), least);
  const int ch = std::max(client.height(), least);
  double a = 1000, b = 999;
  if (labelSize.width() > 0 && labelSize.height() > 0) {
    a = labelSize.width();
    b = labelSize.height();
  }
  const double aspect = double(cw) / ch;
  double a2, b2, s;
  if (a > b) {
    b2 = std::trunc(a * (a / b));
    a2 = std::trunc(a * aspect);
    s = a / 1100.0;
  } else {
    a2 = std::trunc(b * (b / a));
    a2 = std::trunc(a2 * aspect);
    b2 = b;
    s = b / 1100.0;
  }
  // 1100 rather than 1000 leaves a margin around the label box.
  if (limits == ViewLimits && s < 0.0001) s = 0.0001;
  m_sizeWindow = QSize(int(a2 / s), int(b2 / s));
  // The scale above follows the window's height; in a window too narrow for
  // the box and its margin the width decides instead, so that nothing of the
  // label is cut off.
  if (m_sizeWindow.width() > 0 && m_sizeWindow.width() < 1100)
    m_sizeWindow = QSize(1100, int(std::trunc(double(m_sizeWindow.height()) * 1100 / m_sizeWindow.width())));
  m_sizeViewport = QSize(cw - 1, ch - 1);
  // The client rectangle in logical units decides the origin that centres the box.
  const int wl = mulDiv(cw, m_sizeWindow.width(), m_sizeViewport.width());
  const int hl = mulDiv(ch, m_sizeWindow.height(), m_sizeViewport.height());
  m_ptOrigin = QPoint(-((wl - 1000) / 2), -((hl - 1000) / 2));
}

QPoint CScreenMapping::toPixel(QPoint p) const {
  return {mulDiv(p.x() - m_ptOrigin.x(), m_sizeViewport.width(), m_sizeWindow.width()),
          mulDiv(p.y() - m_ptOrigin.y(), m_sizeViewport.height(), m_sizeWindow.height())};
}

QRect CScreenMapping::toPixel(const QRect& r) const {
  // Rectangles here are (left, top, right, bottom) with an exclusive right and bottom.
  const QPoint tl = toPixel(r.topLeft());
  const QPoint br = toPixel(QPoint(r.left() + r.width(), r.top() + r.height()));
  return QRect(tl, QSize(br.x() - tl.x(), br.y() - tl.y()));
}

QPoint CScreenMapping::toLabel(QPoint p) const {
  return {mulDiv(p.x(), m_sizeWindow.width(), m_sizeViewport.width()) + m_ptOrigin.x(),
          mulDiv(p.y(), m_sizeWindow.height(), m_sizeViewport.height()) + m_ptOrigin.y()};
}

QRect CScreenMapping::toLabel(const QRect& r) const {
  const QPoint tl = toLabel(r.topLeft());
  const QPoint br = toLabel(QPoint(r.left() + r.width(), r.top() + r.height()));
  return QRect(tl, QSize(br.x() - tl.x(), br.y() - tl.y()));
}

int CScreenMapping::heightToPixel(int labelUnits) const {
  return std::abs(mulDiv(labelUnits, m_sizeViewport.height(), m_sizeWindow.height()));
}

int CScreenMapping::heightToTwips(int labelUnits, int dpiY) const {
  return heightToPixel(labelUnits) * 1440 / std::max(1, dpiY);
}

QTransform CScreenMapping::transform() const {
  const double sx = double(m_sizeViewport.width()) / m_sizeWindow.width();
  const double sy = double(m_sizeViewport.height()) / m_sizeWindow.height();
  return QTransform(sx, 0, 0, sy, -m_ptOrigin.x() * sx, -m_ptOrigin.y() * sy);
}

}  // namespace label
