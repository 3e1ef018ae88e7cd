#pragma once
// What the stack fuzz targets share: an application with a format, a
// template and symbols, and stacks saved to and loaded from bytes.

#include <QBuffer>
#include <QByteArray>
#include <cstdlib>

#include "TavikSorvia.h"
#include "TavikSorviaDoc.h"

namespace label {

inline CTavikSorviaApp& fuzzApplication() {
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

// Loads `bytes` into `doc` through a small buffer, so that reads cross its
// ends; false on an archive error or nothing to bind.
inline bool loadStack(CTavikSorviaDoc& doc, QByteArray bytes) {
  QBuffer device(&bytes);
  device.open(QIODevice::ReadOnly);
  try {
    CArchive ar(&device, CArchive::load, 64);
    return doc.Serialize(ar);
  } catch (const CArchiveException&) {
    return false;
  }
}

// A stack that cannot be saved is a fault of the program.
inline QByteArray saveStack(CTavikSorviaDoc& doc) {
  QByteArray bytes;
  QBuffer device(&bytes);
  device.open(QIODevice::WriteOnly);
  CArchive ar(&device, CArchive::store);
  if (!doc.Serialize(ar)) std::abort();
  ar.Close();
  return bytes;
}

}  // namespace label
