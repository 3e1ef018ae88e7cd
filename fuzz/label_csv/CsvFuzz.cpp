// The CSV reader on any bytes: it reads a table or reports why not (no
// column names, a quote never closed, on a line of the text), and every row it
// keeps answers for every column.

#include <cstdlib>
#include <string_view>

#include "CsvTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  label::CCsvTable table;
  if (const label::CsvError error = table.Read(std::string_view(reinterpret_cast<const char*>(data), size))) {
    if (error.kind == label::CsvError::openQuote && (error.line < 1 || size_t(error.line) > size))
      std::abort();
    if (!table.m_Spalten.empty() || !table.m_Zeilen.empty()) std::abort();
    return 0;
  }
  if (table.m_Spalten.empty()) std::abort();
  for (size_t row = 0; row < table.m_Zeilen.size(); ++row) {
    if (table.m_Zeilen[row].empty()) std::abort();
    for (size_t column = 0; column < table.m_Spalten.size(); ++column) (void)table.Value(row, int(column)).size();
  }
  for (const std::string& name : table.m_Spalten)
    if (table.ColumnIndex(name) < 0) std::abort();
  return 0;
}
