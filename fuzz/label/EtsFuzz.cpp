// The old-stack reader on any bytes, then both imports of what it read into
// a stack of an application with a format, a template and symbols: the
// reader refuses with a message or the stack imported saves and loads again.

#include <cstdlib>

#include "EtsFile.h"
#include "FuzzSupport.h"
#include "ImportFilter.h"
#include "Layout.h"
#include "PapierFormat.h"
#include "StackFuzzSupport.h"

using namespace label;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static SilentMessages silent;
  messages::install(&silent);
  CTavikSorviaApp& app = fuzzApplication();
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
  CTavikSorviaDoc again(app);
  if (!loadStack(again, saveStack(doc)) || again.Labels().size() != doc.Labels().size()) std::abort();
  return 0;
}
