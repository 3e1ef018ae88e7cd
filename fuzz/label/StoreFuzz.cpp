// The configuration store reader on any bytes: it fails cleanly or reads a
// model that writes, reads and writes again to the same bytes.

#include <cstdlib>

#include "ConfigStore.h"
#include "FuzzSupport.h"

namespace {

struct Model {
  CFormatList formats;
  CLayoutList layouts;
  CMapStringToString symbols;
  ~Model() {
    DeleteFormats(formats);
    DeleteLayouts(layouts);
  }
  bool read(QByteArray bytes) {
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    try {
      ReadConfigStore(device, formats, layouts, symbols);
      return true;
    } catch (const CArchiveException&) {
      return false;
    }
  }
  QByteArray write() {
    return storedBytes([this](QIODevice& d) { WriteConfigStore(d, formats, layouts, symbols); });
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static SilentMessages silent;
  messages::install(&silent);
  Model first;
  if (!first.read(inputBytes(data, size))) return 0;
  const QByteArray once = first.write();
  Model second;
  if (!second.read(once) && !once.isEmpty()) std::abort();
  if (second.write() != once) std::abort();
  return 0;
}
