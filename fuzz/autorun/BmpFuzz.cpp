// Windows bitmap files as pictures of the page: read, masked by the colour of
// a pixel, and drawn stretched.
#include <cstdint>

#include <QImage>
#include <QPainter>

#include "FuzzFile.h"
#include "Picture.h"

using namespace autorun;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzFile file;
  if (!file.write(data, size)) return 0;
  CPicture picture;
  if (!picture.LoadBmp(file.path())) return 0;
  // A few bytes may claim the largest picture allowed: masking and drawing
  // that would only make each run slow.
  if (static_cast<long long>(picture.Width()) * picture.Height() > (1 << 20)) return 0;
  picture.MaskColourAt(0, 0);
  QImage page(32, 32, QImage::Format_RGB32);
  page.fill(Qt::white);
  QPainter painter(&page);
  picture.Draw(painter, page.rect(), picture.Image().rect());
  return 0;
}
