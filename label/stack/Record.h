#pragma once
// The record set of the fields bound to one table: all rows of their columns,
// in the data source's own order, read in one query on a connection of its
// own.
// Values arrive as Windows-1252 bytes whatever the driver delivers; a
// character the code page cannot hold becomes '?'.

#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "Database.h"

namespace label {

// A field's binding, split: "ODBC;" + connection string, "[table]",
// "[column]", joined by newlines. Missing parts are empty.
void SplitDBLink(const std::string& link, std::string& connect, std::string& table, std::string& column);
// The binding of a column; empty when the table or the column is.
std::string MakeDBLink(const std::string& connect, const std::string& table, const std::string& column);

class CRecord {
 public:
  // `columns` as the bindings name them: "[column]".
  CRecord(std::string connect, std::string table, std::vector<std::string> columns);

  // Connects, selects the column and moves to the first row; false with the
  // reason in ErrorText().
  bool Open();
  bool IsOpen() const { return m_pReader != nullptr; }
  // Past the last row (an empty table is at its end at once).
  bool IsEOF() const { return m_bEOF; }
  // The next row; false on a read error (ErrorText()).
  bool MoveNext();
  void Close();
  const QString& ErrorText() const { return m_strError; }

  std::vector<std::string> m_Values;   // the current row's values, one a column, at most 255 characters
  std::string m_strTable;              // "[table]"
  std::string m_strConnect;            // "ODBC;" + connection string
  std::vector<std::string> m_Columns;  // "[column]"
  bool m_bLossy = false;               // a value had a character Windows-1252 cannot hold

 private:
  CDatabase m_Database;
  std::unique_ptr<CRowReader> m_pReader;
  std::vector<std::u16string> m_Row;
  bool m_bEOF = true;
  QString m_strError;
};

}  // namespace label
