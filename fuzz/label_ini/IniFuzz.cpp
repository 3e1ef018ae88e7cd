// The INI import over arbitrary text: read, merge twice into one model (so
// that names clash), answering the name questions with OK and Cancel in
// turn; the merged model must then be whole enough to be stored.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <set>

#include "ConfigStore.h"
#include "IniImport.h"

using namespace label;

namespace {

class AlternatingNames : public CNameVergeben {
 public:
  std::optional<std::string> AskName(NameConflict, const QString&, const std::string& proposed,
                                     const std::function<bool(const std::string&)>&) override {
    if (++m_asked % 2 == 0) return std::nullopt;
    return proposed + "'";
  }

 private:
  unsigned m_asked = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CStoreContent model;
  AlternatingNames names;
  for (int round = 0; round < 2; ++round) {
    CIniImport ini;
    ini.Read(text);
    ini.Merge(model.formats, model.layouts, model.symbols, names);
  }

  // Every template left in a format shows a layout of the model.
  const std::set<const CLayout*> known(model.layouts.begin(), model.layouts.end());
  for (const CPapierFormat* f : model.formats)
    for (const CVorlage* t : f->m_Vorlagen)
      if (!known.contains(t->m_pLayout)) std::abort();

  StoreBytes(model);
  return 0;
}
