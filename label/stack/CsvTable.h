#pragma once
// A CSV file read as one database table, for shops whose systems export
// files instead of offering an ODBC driver. The first line holds the column
// names; fields are separated by commas, semicolons or tabs (whichever the
// first line uses most), quoted with double quotes ("" inside a quoted field is
// one quote; a quoted field may span lines, but must end). The bytes are UTF-16
// when they start with its byte-order mark (a spreadsheet's "Unicode text"),
// UTF-8 when they are valid UTF-8 (a leading byte-order mark is skipped),
// Windows-1252 otherwise.

#include <string>
#include <string_view>
#include <vector>

namespace label {

// Why bytes are no table.
struct CsvError {
  enum Kind { none, noColumns, openQuote };
  Kind kind = none;
  int line = 0;  // openQuote: the line where the quote opened, from 1
  explicit operator bool() const { return kind != none; }
};

class CCsvTable {
 public:
  // An error when the bytes hold no column names (an empty file) or a
  // quote that is never closed, which would swallow the rest of the file.
  CsvError Read(std::string_view bytes);

  // The column's index, or -1 when there is no column of that name
  // (Windows-1252 bytes, compared exactly).
  int ColumnIndex(const std::string& name) const;
  // The value of a column in a row; empty where a row has fewer fields.
  const std::u16string& Value(size_t row, int column) const;

  std::vector<std::string> m_Spalten;  // column names, Windows-1252
  std::vector<std::vector<std::u16string>> m_Zeilen;
};

}  // namespace label
