/*
 * Loads GIF, JPEG and Windows bitmap files into the picture's opaque 32-bit image, and can build
 * the monochrome mask that makes pixels transparent. Each loader first clears the picture. It then
 * checks the size the file claims against the smaller of the caller's limit and kMaxPixels before
 * decoding, and records a refused size for Refused(). GIFs are decoded as Pixmo32 bitmaps and
 * copied out; bitmaps are read with QImageReader through a descriptor from regularfile.
 * MaskColourAt and the loaders fill the mask that Draw applies with AND before drawing the image
 * with XOR.
 */
#include "Picture.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

#include <QFile>
#include <QImageReader>
#include <QPainter>

#include "Pixmo32.h"
#include "ProjectPath.h"
#include "RegularFile.h"

namespace autorun {

namespace {

// A Pixmo32 bitmap as an image; the bitmap stays the library's.
QImage imageOf(const PixmoBitmap* bitmap) {
  // Pixels are copied row by row, each with its alpha byte forced to 0xFF, because Format_RGB32
  // expects opaque pixels; the copy outlives the library's bitmap.
  int width = 0, height = 0;
  const uint32_t* pixels = PixmoBitmapPixels(bitmap, &width, &height);
  if (!pixels || width <= 0 || height <= 0) return {};
  QImage image(width, height, QImage::Format_RGB32);
  if (image.isNull()) return {};
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
    const uint32_t* source = pixels + static_cast<size_t>(y) * width;
    for (int x = 0; x < width; ++x) row[x] = source[x] | 0xFF000000u;
  }
  return image;
}

// The size of a GIF's first image from its header; false when it is no GIF.
bool gifSize(const std::string& nativePath, std::int64_t& pixels) {
  // Only the header is read here: the two 32-bit values the block holds are copied out as width
  // and height, and the block is freed before the product is formed in 64 bits so it cannot
  // overflow.
  void* block = GetFileInformation(nativePath.c_str());
  if (!block) return false;
  std::int32_t width = 0, height = 0;
  std::memcpy(&width, static_cast<const char*>(block) + 4, 4);
  std::memcpy(&height, static_cast<const char*>(block) + 8, 4);
  std::free(block);
  pixels = static_cast<std::int64_t>(width) * height;
  return true;
}

}  // namespace

void CPicture::Clear() {
  m_image = QImage();
  m_mask = QImage();
  m_nRefused = 0;
}

bool CPicture::LoadGif(const std::string& path, unsigned short mode, std::int64_t maxPixels) {
  Clear();
  const std::string native = projectpath::nativeName(path);
  std::int64_t pixels = 0;
  // The library opens the file itself: a pipe would keep it waiting.
  if (!regularfile::isRegular(native) || !gifSize(native, pixels)) return false;
  // The claimed size is tested before the decoder allocates anything; Refuse records it and
  // returns false, leaving the picture empty.
  if (pixels > std::min(maxPixels, kMaxPixels)) return Refuse(pixels);
  PixmoBitmap* mask = nullptr;
  PixmoBitmap* image = nullptr;
  PixmoPalette* palette = nullptr;
  if (dzBitmapsFromGif(nullptr, native.c_str(), mode, &mask, &image, &palette)) {
    m_image = imageOf(image);
    // A mask is kept only when the image itself decoded.
    if (!m_image.isNull() && mask) m_mask = imageOf(mask);
  }
  // Screens here have no palettes to realize.
  PixmoDeleteObject(palette);
  // Each bitmap has been copied into a QImage, so all three library objects go whether decoding
  // worked or not.
  PixmoDeleteObject(mask);
  PixmoDeleteObject(image);
  return !m_image.isNull();
}

bool CPicture::LoadJpeg(const std::string& path, std::int64_t maxPixels) {
  Clear();
  return DecodeJpegFile(projectpath::nativeName(path), std::min(maxPixels, kMaxPixels), m_image, &m_nRefused);
}

bool CPicture::LoadBmp(const std::string& path, std::int64_t maxPixels) {
  Clear();
  QFile file;
  const int fd = regularfile::openForReading(projectpath::nativeName(path));
  // Once the QFile owns the descriptor, AutoCloseHandle closes it; a descriptor the QFile did not
  // take is closed here instead.
  if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    if (fd >= 0) ::close(fd);
    return false;
  }
  QImageReader reader(&file, "bmp");
  // The limit is in megabytes of 4-byte pixels: 64 Mi pixels x 4 / 1 MiB gives 256.
  reader.setAllocationLimit(static_cast<int>(kMaxPixels * 4 / (1024 * 1024)));
  const QSize size = reader.size();
  if (!size.isValid()) return false;
  if (const std::int64_t pixels = static_cast<std::int64_t>(size.width()) * size.height();
      pixels > std::min(maxPixels, kMaxPixels))
    return Refuse(pixels);
  QImage image;
  if (!reader.read(&image)) return false;
  // Alpha in 32-bit bitmaps is not transparency: only masks make pixels transparent.
  m_image = image.convertToFormat(QImage::Format_RGB32);
  return !m_image.isNull();
}

void CPicture::MaskColourAt(int x, int y) {
  if (!m_image.valid(x, y)) return;
  const QRgb colour = m_image.pixel(x, y);
  QImage mask(m_image.size(), QImage::Format_RGB32);
  if (mask.isNull()) return;
  for (int row = 0; row < m_image.height(); ++row) {
    auto* pixels = reinterpret_cast<QRgb*>(m_image.scanLine(row));
    auto* masks = reinterpret_cast<QRgb*>(mask.scanLine(row));
    for (int column = 0; column < m_image.width(); ++column) {
      // A matched pixel gets a white mask and a black image pixel. The page pixel P then survives:
      // P AND white is P, and P XOR black is P. Any other pixel gets a black mask, so black XOR
      // image leaves the image.
      const bool transparent = pixels[column] == colour;
      masks[column] = transparent ? 0xFFFFFFFFu : 0xFF000000u;
      if (transparent) pixels[column] = 0xFF000000u;
    }
  }
  m_mask = mask;
}

void CPicture::Draw(QPainter& painter, const QRect& target, const QRect& source) const {
  if (m_image.isNull() || target.isEmpty() || source.isEmpty()) return;
  painter.save();
  // Smoothing would blend the scaled mask into greys that are neither white nor black, and the
  // AND/XOR pair would then tint the page.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  if (!m_mask.isNull()) {
    painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    painter.drawImage(target, m_mask, source);
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  }
  painter.drawImage(target, m_image, source);
  painter.restore();
}

}  // namespace autorun
