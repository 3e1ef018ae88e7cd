#pragma once
// The raised push button that stands in for a picture that did not load.

#include <QRect>
#include <QString>

class QPainter;

namespace autorun {

// A raised button face over the rectangle, and the text on it in one line,
// centred both ways, on a transparent background.
void DrawPushButton(QPainter& painter, const QRect& rect, const QString& text = {});

}  // namespace autorun
