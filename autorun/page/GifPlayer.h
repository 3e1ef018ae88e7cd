#pragma once
// One GIF animation of the page, played by Pixmo32 on a thread of its own.
// The library asks first for what the window shows under the animation and
// then hands over finished frames; both happen on its thread. The page gives
// the background when it next paints the place (everything below the
// animation is drawn by then), and frames are moved to the user-interface
// thread, where the page draws the latest one in its painting order.

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include <QImage>
#include <QObject>
#include <QRect>

#include "Pixmo32.h"

namespace autorun {

class CGifPlayer : public QObject {
  Q_OBJECT

 public:
  // Called on the user-interface thread when an area of the page needs painting.
  using Invalidate = std::function<void(const QRect&)>;

  // Starts the animation with its top-left corner at the point; null when the
  // file is not a playable GIF.
  static std::unique_ptr<CGifPlayer> Start(const std::string& path, const QPoint& at, Invalidate invalidate);
  // Stops the animation and waits for its thread.
  ~CGifPlayer() override;

  // Where the animation draws; empty until the library has said its size.
  QRect Area() const;
  // True while the library waits for the background.
  bool WantsBackground() const;
  // What the page shows under the animation, taken from the page's buffer.
  void GiveBackground(const QImage& background);
  // The latest frame, null before the first.
  const QImage& Frame() const { return m_frame; }

 private:
  CGifPlayer(const QPoint& at, Invalidate invalidate);

  static int capture(void* context, int x, int y, int width, int height, uint32_t* pixels);
  static void show(void* context, int x, int y, int width, int height, const uint32_t* pixels);

  const QPoint m_at;
  const Invalidate m_invalidate;
  PixmoAnimation* m_pAnimation = nullptr;
  QImage m_frame;

  mutable std::mutex m_mutex;  // guards what the library's thread shares with ours
  std::condition_variable m_backgroundGiven;
  QSize m_size;
  bool m_bWaiting = false;
  bool m_bStopping = false;
  QImage m_background;
};

}  // namespace autorun
