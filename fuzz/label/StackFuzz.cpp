// The stack reader on any bytes, with an application that has a format, a
// template and symbols: it fails cleanly or loads a stack that saves, loads
// and saves again to the same bytes.

#include <cstdlib>

#include "FuzzSupport.h"
#include "TavikSorvia.h"
#include "TavikSorviaDoc.h"

namespace {

CTavikSorviaApp& application() {
  static CTavikSorviaApp* app = [] {
    auto* a = new CTavikSorviaApp;
    a->m_strSymbolPath = TEST_FIXTURES_DIR "/label/symbols/";
    a->m_mapSymbole = {{"Apfel", "apfel.bmp"}, {"Fehlt", "fehlt.bmp"}};
    auto* layout = new CLayout;
    layout->m_strName = "Regal";
    a->m_pLayouts.push_back(layout);
    auto* format = new CPapierFormat;
    format->m_nID = 7;
    auto* vorlage = new CVorlage;
    vorlage->m_strName = "Standard";
    vorlage->m_pLayout = layout;
    format->m_Vorlagen.push_back(vorlage);
    a->m_pFormate.push_back(format);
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
  return storedBytes([&doc](QIODevice& d) {
    CArchive ar(&d, CArchive::store);
    if (!doc.Serialize(ar)) std::abort();
    ar.Close();
  });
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
