#pragma once
// The import of an old stack as the dialog "Importfilter" collects it,
// without its window: the old stack read, its paper format and the layout of
// that format's first template (the 1:1 layout), the mode, the new layout
// chosen for the filter mode with its field names, and the filter map. The
// dialog and `tavik import-ets` fill it; the document's ImportOldStack
// converts the labels.

#include <QString>
#include <map>
#include <string>
#include <vector>

#include "EtsFile.h"

namespace label {

class CLayout;
class CPapierFormat;
class CTavikSorviaApp;

// New field name -> the old field names that fill it, in row order.
using CFilterMap = std::map<std::string, std::vector<std::string>>;

class CImportFilter {
 public:
  enum Mode { gefiltert = 0, einsZuEins = 1 };
  // Rows of old and new field names in the dialog.
  static constexpr int kPaare = 16;

  explicit CImportFilter(CTavikSorviaApp& app) : m_App(app) {}

  // Reads the file and finds its paper format and the 1:1 layout, which is
  // also the layout chosen until another is; false after the message.
  bool Open(const QString& path);
  // The new layout of the filter mode; the new field names become its fields'.
  void ChooseLayout(CLayout* layout);
  // In the filter mode, the old field `alt` fills the new field `neu`.
  void Map(const std::string& alt, const std::string& neu) { m_Filter[neu].push_back(alt); }

  int m_nMode = einsZuEins;
  CPapierFormat* m_pFormat = nullptr;
  CLayout* m_pLayoutEinsZuEins = nullptr;
  CLayout* m_pLayout = nullptr;  // chosen for the filter mode
  CEtsContent m_Stapel;          // title, old labels, old field names
  std::vector<std::string> m_NeueFelder;
  CFilterMap m_Filter;

 private:
  CTavikSorviaApp& m_App;
};

// The names a layout's fields have in the filter: "Symbol" and the running
// number of the symbol fields (from 1) for symbols, else the field's text.
std::vector<std::string> FilterFieldNames(const CLayout& layout);

}  // namespace label
