#include "BogenVorschau.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

#include "PapierFormat.h"

namespace label {

CBogen CBogen::Of(const CPapierFormat& f) {
  return CBogen{f.m_nLabelsX, f.m_nLabelsY, f.m_sizeEtikette.cx, f.m_sizeEtikette.cy,
                f.m_nPitchX,  f.m_nPitchY,  f.m_nRandLinks,      f.m_nRandOben};
}

CBogenVorschau::CBogenVorschau(QWidget* parent) : QFrame(parent) {
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setMinimumSize(160, 110);
  setAccessibleName(QStringLiteral("Vorschau"));
}

void CBogenVorschau::SetBogen(const CBogen& bogen) {
  m_Bogen = bogen;
  m_bBogen = true;
  update();
}

void CBogenVorschau::Clear() {
  m_bBogen = false;
  update();
}

void CBogenVorschau::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  const QRect client = contentsRect();
  QPainter painter(this);
  painter.setClipRect(client);
  painter.fillRect(client, QColor(136, 136, 136));
  if (!m_bBogen || client.width() < 2 || client.height() < 2) return;

  // Lengths in 0.1 mm may multiply beyond the int range.
  const CBogen& b = m_Bogen;
  const double w = double(b.nLabelsX) * b.nPitchX + b.nRandLinks;
  const double h = double(b.nLabelsY) * b.nPitchY + b.nRandOben;
  const double m = std::max(w, h);
  if (m <= 0) return;
  // The window extent (M x ratio, M) onto the viewport (cw - 1, ch - 1): the
  // sheet uniformly scaled, centred by the window origin.
  const double cw = client.width(), ch = client.height();
  const double extentX = std::trunc(m * (cw / ch));
  const double scaleX = (cw - 1) / extentX, scaleY = (ch - 1) / m;
  double originX = std::trunc((w - extentX) / 2), originY = std::trunc((h - m) / 2);
  const auto px = [&](double x) { return client.left() + (x - originX) * scaleX; };
  const auto py = [&](double y) { return client.top() + (y - originY) * scaleY; };

  painter.fillRect(QRectF(QPointF(px(0), py(0)), QPointF(px(w), py(h))), Qt::white);
  painter.setPen(QPen(QColor(0, 0, 255), 0));
  painter.drawLine(QPointF(px(b.nRandLinks), py(0)), QPointF(px(b.nRandLinks), py(h)));
  painter.drawLine(QPointF(px(0), py(b.nRandOben)), QPointF(px(w), py(b.nRandOben)));

  // From here on the first label's corner is the origin.
  originX -= b.nRandLinks;
  originY -= b.nRandOben;
  const double right = w - b.nRandLinks, bottom = h - b.nRandOben;
  // Lines closer than a pixel fall on one another: each pixel column or row
  // of the preview is drawn once, so that a sheet of a million labels draws
  // as fast as a few.
  std::vector<bool> columnDrawn(size_t(client.width()) + 1), rowDrawn(size_t(client.height()) + 1);
  const auto firstTime = [](std::vector<bool>& drawn, double offset) {
    if (offset < 0 || offset >= double(drawn.size()) || drawn[size_t(offset)]) return false;
    drawn[size_t(offset)] = true;
    return true;
  };
  const auto column = [&](double x) {
    const double p = std::round(px(x));
    if (firstTime(columnDrawn, p - client.left()))
      painter.drawLine(QPointF(p, py(0)), QPointF(p, py(bottom)));
  };
  const auto row = [&](double y) {
    const double p = std::round(py(y));
    if (firstTime(rowDrawn, p - client.top())) painter.drawLine(QPointF(px(0), p), QPointF(px(right), p));
  };
  for (int s = 1; s <= b.nLabelsX; ++s) {
    column(b.nBreite + double(b.nPitchX) * (s - 1));
    column(double(s) * b.nPitchX);
  }
  for (int s = 1; s <= b.nLabelsY; ++s) {
    row(b.nHoehe + double(b.nPitchY) * (s - 1));
    row(double(s) * b.nPitchY);
  }
}

}  // namespace label
