// The catalogue of label sheets on any bytes: a catalogue file of a folder is
// read, its templates resolved and turned into sheets, without a crash, and
// every sheet it lists is one a paper format can hold.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

#include "FuzzSupport.h"
#include "ConfigStore.h"
#include "Katalog.h"

using namespace label;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static QTemporaryDir folder;
  QFile file(QDir(folder.path()).filePath(QStringLiteral("fuzz-templates.xml")));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
  file.write(inputBytes(data, size));
  file.close();
  CKatalog katalog;
  if (!katalog.Load(folder.path())) std::abort();
  for (const CKatalogBogen& b : katalog.Boegen()) {
    if (b.m_nLabelsX < 1 || b.m_nLabelsY < 1 || b.m_sizeEtikette.cx < 1 || b.m_sizeEtikette.cy < 1 ||
        b.m_nPitchX < b.m_sizeEtikette.cx || b.m_nPitchY < b.m_sizeEtikette.cy || b.m_nRandLinks < 0 ||
        b.m_nRandOben < 0)
      std::abort();
    CStoreContent store;
    AddKatalogFormat(store.formats, store.layouts, b);
  }
  return 0;
}
