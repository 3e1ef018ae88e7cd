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
  // A pixel is transparent when each byte lies in its window: with the low
  // edge subtracted, an unsigned compare tests both edges at once.
  std::uint32_t low[3], span[3];
  for (int i = 0; i < 3; ++i) {
    low[i] = (preparedColour >> (8 * i)) & 0xFF;
    span[i] = std::min<std::uint32_t>(255, low[i] + ((tolerance >> (8 * i)) & 0xFF)) - low[i];
  }
  const auto transparent = [&](std::uint32_t p) {
    return (p & 0xFF) - low[0] <= span[0] && ((p >> 8) & 0xFF) - low[1] <= span[1] &&
           ((p >> 16) & 0xFF) - low[2] <= span[2];
  };
  // Rows with the same runs as the row above widen that band instead of
  // adding rectangles: a region is a list of bands of equal rectangles. The
  // rows are walked twice, counting first, so that the rectangles are
  // written once into memory of their final size.
  const int width = image.width();
  std::vector<std::pair<int, int>> runs, bandRuns;
  const auto walk = [&](auto&& newBand, auto&& widenBand) {
    bandRuns.clear();
    for (int y = 0; y < image.height(); ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
      runs.clear();
      for (int x = 0; x < width;) {
        while (x < width && transparent(row[x])) ++x;
        const int start = x;
        while (x < width && !transparent(row[x])) ++x;
        if (x > start) runs.emplace_back(start, x);
      }
      if (!runs.empty() && runs == bandRuns) {
        widenBand(y);
      } else {
        newBand(y);
        runs.swap(bandRuns);
      }
    }
  };
  size_t count = 0;
  walk([&](int) { count += runs.size(); }, [](int) {});
  std::vector<QRect> rects;
  rects.reserve(count);
  size_t bandStart = 0;
  walk(
      [&](int y) {
        bandStart = rects.size();
        for (const auto& [x0, x1] : runs) rects.emplace_back(QPoint(x0, y), QPoint(x1 - 1, y));
      },
      [&](int y) {
        for (size_t i = bandStart; i < rects.size(); ++i) rects[i].setBottom(y);
      });
  QRegion region;
  region.setRects(rects.data(), static_cast<int>(rects.size()));
  return region;
}

}  // namespace autorun
