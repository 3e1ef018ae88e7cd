// Barcode field texts come from stacks of strangers and from databases: the
// first byte picks the symbology, the rest is the text (Windows-1252). A text
// the field accepts always becomes a barcode (a refused one would print
// nothing without being listed), one it refuses never does, and drawing
// either into a small picture is safe.

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Strichcode.h"
#include "StrichcodeBild.h"
#include "TavikObj.h"

using namespace label;

namespace {

// The human-readable digits need fonts, and fonts need the application.
QGuiApplication& application() {
  static int argc = 1;
  static char name[] = "fuzz_strichcode";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* app = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    return new QGuiApplication(argc, argv);
  }();
  return *app;
}

}  // namespace

// fontconfig keeps a cache for the life of the process that LeakSanitizer
// would report as lost.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  application();
  if (size == 0) return 0;
  const int32_t art = data[0] % 3;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  const bool gut = !StrichcodeText(text).empty() && !StrichcodeFehler(art, text);
  const std::optional<CStrichcodeBild> bild = CStrichcodeBild::Make(art, text);
  if (gut != bild.has_value()) __builtin_trap();
  if (bild) {
    QImage image(120, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    bild->Draw(painter, QRectF(2, 2, 116, 36), Qt::black, ALIGN_CENTER);
  }
  return 0;
}
