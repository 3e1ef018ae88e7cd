/*
 * Plays a GIF through the library's thread, after a size check on the raw bytes that refuses files
 * whose frames claim too many pixels. The library's capture callback blocks on the mutex and
 * condition variable until the page hands over a background or the player stops. Frames are copied
 * on that thread and posted to the user-interface thread, where they are stored and their area
 * invalidated.
 */
#include "GifPlayer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "Picture.h"
#include "ProjectPath.h"
#include "RegularFile.h"

namespace autorun {

CGifPlayer::CGifPlayer(const QPoint& at, Invalidate invalidate)
    : m_at(at), m_invalidate(invalidate ? std::move(invalidate) : [](const QRect&) {}) {}

std::unique_ptr<CGifPlayer> CGifPlayer::Start(const std::string& path, const QPoint& at, Invalidate invalidate,
                                              std::int64_t maxPixels) {
  const std::string native = projectpath::nativeName(path);
  // The library decodes every frame before it plays: refuse frames that
  // claim more pixels than the page can give.
  std::string bytes;
  // Files larger than kMaxFileSize or unreadable ones are refused before parsing.
  if (!regularfile::readAll(native, kMaxFileSize, bytes)) return nullptr;
  const std::int64_t pixels = GifClaimedPixels(bytes);
  // Negative means the bytes are not a GIF, and the limit is the smaller of the caller's and
  // CPicture's.
  if (pixels < 0 || pixels > std::min(maxPixels, CPicture::kMaxPixels)) return nullptr;

  std::unique_ptr<CGifPlayer> player(new CGifPlayer(at, std::move(invalidate)));
  player->m_nPixels = pixels;
  const PixmoWindow window{player.get(), &CGifPlayer::capture, &CGifPlayer::show, nullptr};
  player->m_pAnimation = dzPlayGif(&window, at.x(), at.y(), native.c_str(), PIXMO_PALETTE_NONE);
  if (!player->m_pAnimation) return nullptr;
  return player;
}

std::int64_t GifClaimedPixels(const std::string& bytes) {
  // The signature is looked for at 0, otherwise after a 128-byte prefix.
  size_t at = bytes.compare(0, 3, "GIF") == 0 ? 0 : 128;
  if (bytes.size() < at + 13 || bytes.compare(at, 3, "GIF") != 0) return -1;
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const auto word = [&](size_t i) { return byte(i) | byte(i + 1) << 8; };
  // A colour table is present when bit 0x80 is set, and it holds 3·2^(n+1) bytes: packed 0xF7
  // gives 3<<8 = 768.
  const auto table = [](unsigned char packed) { return packed & 0x80 ? size_t{3} << ((packed & 7) + 1) : size_t{0}; };
  const auto skipSubBlocks = [&](size_t i) {
    while (i < bytes.size() && byte(i) != 0) i += byte(i) + 1;
    // Returns the position just past the zero-length block that ends the chain.
    return i + 1;
  };
  std::int64_t width = word(at + 6), height = word(at + 8), frames = 0;
  // Skips the 6-byte signature, the 7-byte screen descriptor and the global colour table.
  at += 13 + table(byte(at + 10));
  while (at < bytes.size()) {
    const unsigned char c = byte(at++);
    if (c == '!' && at < bytes.size()) {
      at = skipSubBlocks(at + 1);
    } else if (c == ',' && at + 9 <= bytes.size()) {
      const std::int64_t frameWidth = word(at + 4), frameHeight = word(at + 6);
      frames += frameWidth * frameHeight;
      width = std::max(width, frameWidth);
      height = std::max(height, frameHeight);
      // Also skips the local colour table and the one-byte code size before the data sub-blocks.
      at = skipSubBlocks(at + 9 + table(byte(at + 8)) + 1);
    }
  }
  // Each frame is kept with its mask; the animation keeps two pictures of its area.
  return 2 * frames + 2 * width * height;
}

CGifPlayer::~CGifPlayer() {
  {
    std::lock_guard lock(m_mutex);
    // Setting the stop flag and waking waiters first lets a capture blocked for a background
    // return 0, so the library's thread can end during dzStopGif.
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
    // RGB32 gives four bytes per pixel, which matches what capture copies row by row.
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
  // The wait releases the lock and wakes on GiveBackground clearing m_bWaiting, or on the stop
  // flag.
  self->m_backgroundGiven.wait(lock, [self] { return !self->m_bWaiting || self->m_bStopping; });
  // A background of the wrong size is refused rather than copied short.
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
  // When the image cannot be allocated, the frame is dropped.
  if (frame.isNull()) return;
  for (int row = 0; row < height; ++row) {
    auto* out = reinterpret_cast<uint32_t*>(frame.scanLine(row));
    const uint32_t* in = pixels + static_cast<size_t>(row) * width;
    // Forces the top byte to 0xFF, the opaque value Format_RGB32 expects.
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
