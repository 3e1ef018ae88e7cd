// The stack reader on any bytes, with an application that has a format, a
// template and symbols: it fails cleanly or loads a stack that saves, loads
// and saves again to the same bytes.

#include <cstdlib>

#include "FuzzSupport.h"
#include "TavikSorvia.h"
#include "TavikSorviaDoc.h"

using namespace label;

namespace {

CTavikSorviaApp& application() {
  static CTavikSorviaApp* app = [] {
    auto* a = new CTavikSorviaApp;
    a->m_strSymbolPath = TEST_FIXTURES_DIR "/label/symbols/";
    // Format 7 with the template "Standard", the symbol "Apfel".
    a->LoadStore(QStringLiteral(TEST_FIXTURES_DIR "/label/store_example.cfg"));
    a->m_mapSymbole["Fehlt"] = "fehlt.bmp";
    return a;
  }();
  return *app;
}

// Loads `bytes` into `doc`; false on an archive error or nothing to bind.
bool load(CTavikSorviaDoc& doc, QByteArray bytes) {
  QBuffer device(&bytes);
  device.open(QIODevice::ReadOnly);
  try {
    CArchive ar(&device, CArchive::load, 64);
    return doc.Serialize(ar);
  } catch (const CArchiveException&) {
    return false;
  }
}

QByteArray save(CTavikSorviaDoc& doc) {
  QByteArray bytes;
  QBuffer device(&bytes);
  device.open(QIODevice::WriteOnly);
  CArchive ar(&device, CArchive::store);
  if (!doc.Serialize(ar)) std::abort();
  ar.Close();
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static SilentMessages silent;
  messages::install(&silent);
  CTavikSorviaDoc first(application());
  if (!load(first, inputBytes(data, size))) return 0;
  const QByteArray once = save(first);
  CTavikSorviaDoc second(application());
  if (!load(second, once)) std::abort();
  if (save(second) != once) std::abort();
  return 0;
}
