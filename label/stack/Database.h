#pragma once
// The database link's connection to a data source, through the ODBC driver
// manager (unixODBC, its C API) or, for systems that only export files, to a
// CSV file read as one table named after the file.
//
// Connection strings are Windows-1252 bytes as the bindings keep them; a
// leading "ODBC;" is the bindings' mark and never goes to the driver manager.
// "CSV=" + path names a CSV file. Everything crosses the driver manager as
// wide characters, so names and values arrive whatever the driver's own
// character set.

#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "CsvTable.h"

namespace label {

// A data source the driver manager knows (user or system odbc.ini).
struct CDataSourceInfo {
  std::string m_strName;
  std::string m_strDriver;
  bool m_bSystem = false;
};

// The user data sources, then the system data sources (SQLDataSources).
std::vector<CDataSourceInfo> ListDataSources();

// The value of one attribute of a connection string (the key compared
// without case; a value may be braced); empty when it is missing.
std::string ConnectAttribute(const std::string& connect, const std::string& key);

// The connection string of a CSV file: "CSV=" + path.
std::string CsvConnect(const std::string& path);

// What the source button shows for a connection: the data source name, the
// CSV file's name or the database, never a password.
std::string DataSourceName(const std::string& connect);

// Some columns of a table, row by row, as the source delivers them.
class CRowReader {
 public:
  virtual ~CRowReader() = default;
  // The next row's values, one a column (at most kMaxValue characters; empty
  // for NULL), or `end` after the last row. False on a read error.
  virtual bool Fetch(std::vector<std::u16string>& values, bool& end) = 0;
};

class CDatabase {
 public:
  static constexpr size_t kMaxValue = 255;  // characters of a value, as the record sets bind them

  CDatabase();
  ~CDatabase();
  CDatabase(const CDatabase&) = delete;
  CDatabase& operator=(const CDatabase&) = delete;

  // Connects read-only without asking the user; false with the reason in
  // ErrorText() (the driver manager's diagnostics).
  bool OpenEx(const std::string& connect);
  void Close();
  bool IsOpen() const;
  // "ODBC;" and the connection string the driver completed, passwords left
  // out: the first part of a binding.
  const std::string& GetConnect() const { return m_strConnect; }
  const QString& ErrorText() const { return m_strError; }

  // The names of the tables ('TABLE', 'SYSTEM TABLE') and of the columns of
  // one table (names as the bindings keep them, without brackets). An empty
  // list when the driver offers no such call; false on a driver error.
  bool GetTables(std::vector<std::string>& names);
  bool GetColumns(const std::string& table, std::vector<std::string>& names);

  // The rows of some columns of a table in the source's own order, read in
  // one query (its identifiers quoted with the driver's own quote); nullptr
  // with the reason in ErrorText(). The reader needs this connection while
  // it lives.
  std::unique_ptr<CRowReader> SelectColumns(const std::string& table, const std::vector<std::string>& columns);

 private:
  friend class COdbcRowReader;
  struct Odbc;
  bool OpenCsv(const std::string& path);
  bool ReadCatalog(bool tables, const std::string& table, std::vector<std::string>& names);
  // Records the diagnostics of a handle as the error text.
  void TakeDiagnostics(short handleType, void* handle);
  // An identifier quoted for the driver; false when the driver quotes none
  // and the name is not a plain one.
  bool QuoteIdentifier(const std::string& name, std::u16string& quoted);

  std::unique_ptr<Odbc> m_pOdbc;
  std::unique_ptr<CCsvTable> m_pCsv;
  std::string m_strCsvTable;  // the CSV file's table name
  std::string m_strConnect;
  QString m_strError;
};

}  // namespace label
