// The old-stack reader on any bytes, then both imports of what it read into
// a stack of an application with a format, a template and symbols: the
// reader refuses with a message or the stack imported saves and loads again.

#include <QBuffer>
#include <cstdlib>

#include "EtsFile.h"
#include "FuzzSupport.h"
#include "ImportFilter.h"
#include "Layout.h"
#include "PapierFormat.h"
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
  CTavikSorviaApp& app = application();
  CImportFilter import(app);
  const CEtsError error = ReadEtsFile(std::string_view(reinterpret_cast<const char*>(data), size), import.m_Stapel);
  if (error.kind != CEtsError::none) {
    if (EtsErrorText(error, QStringLiteral("x.ets")).isEmpty()) std::abort();
    return 0;
  }
  // Whatever format the file names, the import goes onto the one there is.
  import.m_pFormat = app.m_pFormate.front();
  import.m_pLayoutEinsZuEins = import.m_pLayout = import.m_pFormat->m_Vorlagen.front()->m_pLayout;
  if (size % 2) {
    // The filter mode with every old field mapped onto a new one in turn.
    import.m_nMode = CImportFilter::gefiltert;
    import.ChooseLayout(import.m_pLayout);
    const auto& neu = import.m_NeueFelder;
    for (size_t i = 0; i < import.m_Stapel.fieldNames.size() && !neu.empty(); ++i)
      import.Map(import.m_Stapel.fieldNames[i], neu[i % neu.size()]);
  }
  CTavikSorviaDoc doc(app);
  doc.ImportOldStack(import);
  QByteArray bytes = save(doc);
  CTavikSorviaDoc again(app);
  QBuffer device(&bytes);
  device.open(QIODevice::ReadOnly);
  try {
    CArchive ar(&device, CArchive::load);
    if (!again.Serialize(ar) || again.m_Etiketten.size() != doc.m_Etiketten.size()) std::abort();
  } catch (const CArchiveException&) {
    std::abort();
  }
  return 0;
}
