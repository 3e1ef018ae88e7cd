#include "GifPlayer.h"

#include <cstdlib>
#include <cstring>

#include "Picture.h"
#include "ProjectPath.h"

namespace autorun {

CGifPlayer::CGifPlayer(const QPoint& at, Invalidate invalidate)
    : m_at(at), m_invalidate(invalidate ? std::move(invalidate) : [](const QRect&) {}) {}

std::unique_ptr<CGifPlayer> CGifPlayer::Start(const std::string& path, const QPoint& at, Invalidate invalidate) {
  const std::string native = projectpath::nativeName(path);
  // The library decodes every frame before it plays: refuse a first image
  // whose header claims more pixels than a page can use.
  void* info = GetFileInformation(native.c_str());
  if (!info) return nullptr;
  std::int32_t width = 0, height = 0;
  std::memcpy(&width, static_cast<const char*>(info) + 4, 4);
  std::memcpy(&height, static_cast<const char*>(info) + 8, 4);
  std::free(info);
  if (static_cast<std::int64_t>(width) * height > CPicture::kMaxPixels) return nullptr;

  std::unique_ptr<CGifPlayer> player(new CGifPlayer(at, std::move(invalidate)));
  const PixmoWindow window{player.get(), &CGifPlayer::capture, &CGifPlayer::show, nullptr};
  player->m_pAnimation = dzPlayGif(&window, at.x(), at.y(), native.c_str(), PIXMO_PALETTE_NONE);
  if (!player->m_pAnimation) return nullptr;
  return player;
}

CGifPlayer::~CGifPlayer() {
  {
    std::lock_guard lock(m_mutex);
    m_bStopping = true;
  }
  m_backgroundGiven.notify_all();
  dzStopGif(m_pAnimation);
}

QRect CGifPlayer::Area() const {
  std::lock_guard lock(m_mutex);
  return QRect(m_at, m_size);
}

bool CGifPlayer::WantsBackground() const {
  std::lock_guard lock(m_mutex);
  return m_bWaiting;
}

void CGifPlayer::GiveBackground(const QImage& background) {
  {
    std::lock_guard lock(m_mutex);
    m_background = background.convertToFormat(QImage::Format_RGB32);
    m_bWaiting = false;
  }
  m_backgroundGiven.notify_all();
}

int CGifPlayer::capture(void* context, int, int, int width, int height, uint32_t* pixels) {
  auto* self = static_cast<CGifPlayer*>(context);
  std::unique_lock lock(self->m_mutex);
  self->m_size = QSize(width, height);
  self->m_bWaiting = true;
  // The page is asked to paint the place; it answers with GiveBackground.
  QMetaObject::invokeMethod(self, [self] { self->m_invalidate(self->Area()); }, Qt::QueuedConnection);
  self->m_backgroundGiven.wait(lock, [self] { return !self->m_bWaiting || self->m_bStopping; });
  if (self->m_bStopping || self->m_background.size() != QSize(width, height)) return 0;
  for (int y = 0; y < height; ++y) {
    std::memcpy(pixels + static_cast<size_t>(y) * width, self->m_background.constScanLine(y),
                static_cast<size_t>(width) * 4);
  }
  return 1;
}

void CGifPlayer::show(void* context, int x, int y, int width, int height, const uint32_t* pixels) {
  auto* self = static_cast<CGifPlayer*>(context);
  QImage frame(width, height, QImage::Format_RGB32);
  if (frame.isNull()) return;
  for (int row = 0; row < height; ++row) {
    auto* out = reinterpret_cast<uint32_t*>(frame.scanLine(row));
    const uint32_t* in = pixels + static_cast<size_t>(row) * width;
    for (int column = 0; column < width; ++column) out[column] = in[column] | 0xFF000000u;
  }
  // Posted to the object, so that frames still on their way are dropped with it.
  QMetaObject::invokeMethod(
      self,
      [self, frame = std::move(frame), area = QRect(x, y, width, height)] {
        self->m_frame = frame;
        self->m_invalidate(area);
      },
      Qt::QueuedConnection);
}

}  // namespace autorun
