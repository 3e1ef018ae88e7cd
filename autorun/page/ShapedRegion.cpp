#include "ShapedRegion.h"

#include <algorithm>
#include <vector>

namespace autorun {

std::uint32_t PrepareTransparentColour(std::uint32_t transColor, std::int32_t& tolerance) {
  if (tolerance > 0xD0D0D0) tolerance = 0xD0D0D0;
  const int t = tolerance & 0xFF;
  const int e = t / 2;
  std::uint32_t bytes[3];
  for (int i = 0; i < 3; ++i) {
    const int c = static_cast<int>((transColor >> (8 * i)) & 0xFF);
    int lowered = c < e ? 0 : c - e;
    if (c >= e && lowered + t > 255) lowered = 255 - t;
    bytes[i] = static_cast<std::uint32_t>(lowered);
  }
  // Red was the low byte of transColor; in a pixel blue is.
  return bytes[2] | bytes[1] << 8 | bytes[0] << 16;
}

QRegion RegionFromPicture(const QImage& picture, std::uint32_t preparedColour, std::uint32_t tolerance) {
  const QImage image = picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32
                           ? picture
                           : picture.convertToFormat(QImage::Format_RGB32);
  int low[3], high[3];
  for (int i = 0; i < 3; ++i) {
    low[i] = static_cast<int>((preparedColour >> (8 * i)) & 0xFF);
    high[i] = std::min(255, low[i] + static_cast<int>((tolerance >> (8 * i)) & 0xFF));
  }
  // Rows with the same runs as the row above widen that band instead of
  // adding rectangles: a region is a list of bands of equal rectangles.
  std::vector<QRect> rects;
  std::vector<std::pair<int, int>> runs, bandRuns;
  size_t bandStart = 0;
  const auto transparent = [&](std::uint32_t p) {
    for (int i = 0; i < 3; ++i) {
      const int b = static_cast<int>((p >> (8 * i)) & 0xFF);
      if (b < low[i] || b > high[i]) return false;
    }
    return true;
  };
  const int width = image.width();
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
    runs.clear();
    for (int x = 0; x < width;) {
      while (x < width && transparent(row[x])) ++x;
      const int start = x;
      while (x < width && !transparent(row[x])) ++x;
      if (x > start) runs.emplace_back(start, x);
    }
    if (!runs.empty() && runs == bandRuns && rects.size() > bandStart && rects.back().bottom() == y - 1) {
      for (size_t i = bandStart; i < rects.size(); ++i) rects[i].setBottom(y);
      continue;
    }
    bandStart = rects.size();
    for (const auto& [x0, x1] : runs) rects.emplace_back(QPoint(x0, y), QPoint(x1 - 1, y));
    bandRuns = runs;
  }
  QRegion region;
  region.setRects(rects.data(), static_cast<int>(rects.size()));
  return region;
}

}  // namespace autorun
