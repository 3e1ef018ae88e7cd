#pragma once
// One GIF animation of the page, played by Pixmo32 on a thread of its own.
// The library asks first for what the window shows under the animation and
// then hands over finished frames; both happen on its thread. The page gives
// the background when it next paints the place (everything below the
// animation is drawn by then), and frames are moved to the user-interface
// thread, where the page draws the latest one in its painting order.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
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
  // Larger files are not read as animations.
  static constexpr std::size_t kMaxFileSize = 256u << 20;

  // Called on the user-interface thread when an area of the page needs painting.
  using Invalidate = std::function<void(const QRect&)>;

  // Starts the animation with its top-left corner at the point; null when the
  // file is not a playable GIF or its frames claim more than maxPixels (or
  // the most any picture may have).
  static std::unique_ptr<CGifPlayer> Start(const std::string& path, const QPoint& at, Invalidate invalidate,
                                           std::int64_t maxPixels);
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
  // The pixels the animation holds: its frames and its picture of the window.
  std::int64_t Pixels() const { return m_nPixels; }

 private:
  CGifPlayer(const QPoint& at, Invalidate invalidate);

  static int capture(void* context, int x, int y, int width, int height, uint32_t* pixels);
  static void show(void* context, int x, int y, int width, int height, const uint32_t* pixels);

  const QPoint m_at;
  std::int64_t m_nPixels = 0;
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

// The pixels a GIF file's images claim, all frames together, and the size
// of the whole animation; -1 when the bytes are not a GIF. Read the way the
// animation reads the file: a 128-byte prefix is allowed, and everything
// after the first image up to the end of the file is searched for more.
std::int64_t GifClaimedPixels(const std::string& bytes);

}  // namespace autorun
