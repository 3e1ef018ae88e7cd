#pragma once
// What the page and its elements ask of the window that shows them. The
// program's main window implements it; pages painted off screen (tests,
// rendering to a file) may have none.

#include <QImage>
#include <QRect>
#include <QRegion>

class QWidget;

namespace autorun {

class CPageWindow {
 public:
  virtual ~CPageWindow() = default;

  // The area is drawn again at the next paint.
  virtual void InvalidateRect(const QRect& rect) = 0;
  // Cuts the window to the region (shaped pages); window pixels.
  virtual void SetWindowRegion(const QRegion& region) = 0;
  // What the screen shows under the window: its rectangle clipped to the screen.
  virtual QImage GrabScreenUnderWindow() = 0;
  // The window that hosted controls are children of; null when the page is
  // not shown (its controls then live without a window).
  virtual QWidget* ControlParent() { return nullptr; }
};

}  // namespace autorun
