#pragma once
// The screen mapping of the label box: logical units 0..1000 on both axes
// shown with the label's own proportions, centred in the window, y downward.
// It stands for the anisotropic mapping mode of the drawing device: a window
// extent and origin in label units and a viewport extent in pixels.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QTransform>

namespace label {

class CScreenMapping {
 public:
  // The view guards its mapping with a minimum window size of 100 x 100
  // pixels and a lower bound on the scale; the template editor's drawing
  // surface maps its client exactly.
  enum Limits { ViewLimits, NoLimits };

  // labelSize: label width and height in 0.1 mm, or an empty size when the
  // document has no paper format; client: the view's client size in pixels.
  CScreenMapping(QSize labelSize, QSize client, Limits limits = ViewLimits);

  QSize windowExtent() const { return m_sizeWindow; }
  QSize viewportExtent() const { return m_sizeViewport; }
  QPoint windowOrigin() const { return m_ptOrigin; }

  // Label units to pixels and back, rounded as the device rounds.
  QPoint toPixel(QPoint logical) const;
  QRect toPixel(const QRect& logical) const;
  QPoint toLabel(QPoint pixel) const;
  QRect toLabel(const QRect& pixel) const;
  // A vertical distance in label units as pixels (absolute, as sizes convert).
  int heightToPixel(int labelUnits) const;
  // A character height in label units as the twips of the rich edit control,
  // on a screen of `dpiY` dots per inch.
  int heightToTwips(int labelUnits, int dpiY) const;

  // The same mapping for QPainter.
  QTransform transform() const;

 private:
  QSize m_sizeWindow;
  QSize m_sizeViewport;
  QPoint m_ptOrigin;
};

}  // namespace label
