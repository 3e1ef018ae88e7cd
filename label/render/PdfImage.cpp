/*
 * Converts the picture to ARGB32 and splits it into 8-bit colour samples, one grey byte per pixel
 * when every pixel is grey, and a separate alpha plane. The alpha plane becomes a DeviceGray
 * soft-mask object only when some pixel is not fully opaque.
 */
#include "PdfImage.h"

namespace label {

std::vector<CPdfObject> PdfImageObjects(const QImage& image, int first) {
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  const int width = argb.width(), height = argb.height();
  const bool grey = argb.allGray();
  bool opaque = true;
  QByteArray samples, alpha;
  samples.reserve(qsizetype(width) * height * (grey ? 1 : 3));
  alpha.reserve(qsizetype(width) * height);
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    for (int x = 0; x < width; ++x) {
      const QRgb pixel = row[x];
      if (grey) {
        // In an all-grey image red equals green and blue, so red alone stands for the pixel.
        samples += char(qRed(pixel));
      } else {
        samples += char(qRed(pixel));
        samples += char(qGreen(pixel));
        samples += char(qBlue(pixel));
      }
      alpha += char(qAlpha(pixel));
      opaque = opaque && qAlpha(pixel) == 255;
    }
  }
  const QByteArray size = "/Width " + QByteArray::number(width) + "/Height " + QByteArray::number(height) +
                          "/BitsPerComponent 8/ColorSpace";
  std::vector<CPdfObject> objects;
  QByteArray body = "/Type/XObject/Subtype/Image" + size + (grey ? "/DeviceGray" : "/DeviceRGB");
  // The mask is objects[1], so the caller must number the returned objects consecutively from
  // `first`.
  if (!opaque) body += "/SMask " + QByteArray::number(first + 1) + " 0 R";
  objects.push_back({body, samples});
  if (!opaque) objects.push_back({"/Type/XObject/Subtype/Image" + size + "/DeviceGray", alpha});
  return objects;
}

}  // namespace label
