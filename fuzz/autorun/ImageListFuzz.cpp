// Image lists as a page describes them: the input is the element's section
// and its frame sections; the strip is a small bitmap. The page is loaded,
// painted, hit-tested, and its frame changed as scripts change it.
#include <cstdint>
#include <string>

#include <QBuffer>
#include <QImage>

#include "BrowserDocument.h"
#include "DataFile.h"
#include "FuzzFile.h"
#include "PaintContext.h"
#include "Variant.h"

using namespace autorun;

namespace {

// A 16 x 8 strip of two colours, kept for the whole run.
const FuzzFile& strip() {
  static FuzzFile file;
  static const bool written = [] {
    QImage image(16, 8, QImage::Format_RGB32);
    image.fill(0xFF00FF);
    for (int y = 0; y < 8; ++y)
      for (int x = 8; x < 16; ++x) image.setPixel(x, y, 0x00FF00);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return file.write(bytes.constData(), static_cast<size_t>(bytes.size()));
  }();
  (void)written;
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = "[Main]\nwidth = 64\nheight = 64\nnumElements = 1\n[Element_1]\ntype = ImageList\nsrc = " +
                           strip().path() + "\n" + std::string(reinterpret_cast<const char*>(data), size);
  CDataFile file = CDataFile::FromText(text);
  CBrowserDocument document;
  document.Load(file);
  QImage page(64, 64, QImage::Format_RGB32);
  {
    CPaintContext context(page, QRegion(page.rect()));
    document.Paint(context);
  }
  document.ElementAt({4, 4});
  if (auto* list = dynamic_cast<CScriptableObject*>(document.ElementAt({0, 0}))) {
    for (const int frame : {1, -1, 0x7FFFFFFF}) {
      CVariant value = CVariant::i4(frame);
      list->AccessProperty("frame", value, true);
      CPaintContext context(page, QRegion(page.rect()));
      document.Paint(context);
    }
  }
  return 0;
}
