/*
 * Paints a grey raised button face with a double bevel and its text centred on one line.
 */
#include "PushButton.h"

#include <QPainter>

namespace autorun {

void DrawPushButton(QPainter& painter, const QRect& rect, const QString& text) {
  if (rect.isEmpty()) return;
  painter.save();
  painter.fillRect(rect, QColor(0xF0, 0xF0, 0xF0));
  // Two edges each side: light above and left, shadow below and right.
  const auto edge = [&](const QRect& r, const QColor& light, const QColor& shadow) {
    painter.setPen(light);
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(shadow);
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
  };
  // The outer edge is always drawn; the lighter inner edge only fits inside a rectangle wider and
  // taller than 2, so a width of 3 leaves it 1 pixel wide.
  edge(rect, Qt::white, QColor(0x69, 0x69, 0x69));
  if (rect.width() > 2 && rect.height() > 2) edge(rect.adjusted(1, 1, -1, -1), QColor(0xE3, 0xE3, 0xE3), QColor(0xA0, 0xA0, 0xA0));
  if (!text.isEmpty()) {
    painter.setPen(Qt::black);
    painter.setBackgroundMode(Qt::TransparentMode);
    QString line = text;
    // Both kinds of line break become spaces so the label always stays on one line.
    line.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, line);
  }
  painter.restore();
}

}  // namespace autorun
