#pragma once
// A picture of the page: a 32-bit image and, when it has transparent pixels,
// a monochrome mask that is white where the page shows through. Transparent
// pixels of the image are black, so drawing the mask with AND and then the
// image with XOR leaves the page visible there.

#include <cstdint>
#include <string>

#include <QImage>
#include <QRect>

class QPainter;

namespace autorun {

class CPicture {
 public:
  // Pictures larger than this are refused before anything big is allocated:
  // a file's header may claim any size.
  static constexpr std::int64_t kMaxPixels = 64LL * 1024 * 1024;

  // Loaders take a resolved path (Windows-1252) and leave the picture empty
  // when the file cannot be read as that format, or when it is larger than
  // maxPixels (and kMaxPixels).
  // GIF through Pixmo32; mode 4 reads it without transparency.
  bool LoadGif(const std::string& path, unsigned short mode = 0, std::int64_t maxPixels = kMaxPixels);
  // JPEG through libjpeg-turbo.
  bool LoadJpeg(const std::string& path, std::int64_t maxPixels = kMaxPixels);
  // Windows bitmap files only, whatever the name says.
  bool LoadBmp(const std::string& path, std::int64_t maxPixels = kMaxPixels);

  // Makes every pixel of the colour at (x, y) transparent; a point outside the
  // picture changes nothing.
  void MaskColourAt(int x, int y);

  // Draws the source area of the picture into the target rectangle, scaled
  // without smoothing, with the mask when there is one.
  void Draw(QPainter& painter, const QRect& target, const QRect& source) const;

  bool IsNull() const { return m_image.isNull(); }
  std::int64_t Pixels() const { return static_cast<std::int64_t>(m_image.width()) * m_image.height(); }
  int Width() const { return m_image.width(); }
  int Height() const { return m_image.height(); }
  const QImage& Image() const { return m_image; }
  const QImage& Mask() const { return m_mask; }
  void Clear();
  // After a failed load: the pixels the file claimed when it was refused for
  // its size, else 0 (a file missing or not of its format).
  std::int64_t Refused() const { return m_nRefused; }

 private:
  bool Refuse(std::int64_t claimed) {
    m_nRefused = claimed;
    return false;
  }

  QImage m_image;  // Format_RGB32
  QImage m_mask;   // Format_RGB32, white and black; null without transparency
  std::int64_t m_nRefused = 0;
};

// The pixels the pictures of one page hold together. A small file may claim
// the largest picture, and many elements may name the same file: what is
// left decides how large the next picture may be.
class CPictureBudget {
 public:
  // As much as the largest page holds itself: far more than any real page needs.
  static constexpr std::int64_t kPagePixels = CPicture::kMaxPixels;

  std::int64_t Left() const { return kPagePixels - m_nUsed; }
  void Take(std::int64_t pixels) { m_nUsed += pixels; }
  void Give(std::int64_t pixels) { m_nUsed -= pixels; }

 private:
  std::int64_t m_nUsed = 0;
};

// JPEG bytes of a file as 24-bit rows in blue, green, red order, top row
// first, each row padded to a multiple of 4 bytes. False for anything that is
// not a JPEG libjpeg-turbo can decode, or that is larger than maxPixels
// (then claimed, when given, holds the pixels its header claims).
bool DecodeJpegFile(const std::string& nativePath, std::int64_t maxPixels, QImage& out,
                    std::int64_t* claimed = nullptr);

}  // namespace autorun
