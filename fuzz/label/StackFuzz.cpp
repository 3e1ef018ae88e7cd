// The stack reader on any bytes, with an application that has a format, a
// template and symbols: it fails cleanly or loads a stack that saves, loads
// and saves again to the same bytes.

#include <cstdlib>

#include "FuzzSupport.h"
#include "ModelTestUtil.h"
#include "TavikSorvia.h"
#include "TavikSorviaDoc.h"

using namespace label;

namespace {

CTavikSorviaApp& application() {
  static CTavikSorviaApp* app = [] {
    auto* a = new CTavikSorviaApp;
    a->m_strSymbolPath = TEST_FIXTURES_DIR "/label/symbols/";
    a->m_mapSymbole = {{"Apfel", "apfel.bmp"}, {"Fehlt", "fehlt.bmp"}};
    addStandardFormat(a->m_pFormate, a->m_pLayouts);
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
  application();
  CTavikSorviaDoc first;
  if (!load(first, inputBytes(data, size))) return 0;
  const QByteArray once = save(first);
  CTavikSorviaDoc second;
  if (!load(second, once)) std::abort();
  if (save(second) != once) std::abort();
  return 0;
}
