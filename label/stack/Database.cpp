/*
 * Opens one data source, either a CSV file named by a CSV attribute or an ODBC connection, and
 * reads from it. Catalogue lookups list its tables and columns, and SelectColumns returns a
 * CRowReader that yields one row of wide strings per Fetch, each value at most kMaxValue
 * characters. At most one of m_pCsv and m_pOdbc is set at a time, and failing calls leave a German
 * message in m_strError. m_strConnect keeps the ODBC; mark with the password attributes removed.
 * Readers hold references into the database, so it must stay open while they are used.
 */
#include "Database.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <array>

#include <QDebug>
#include <QFile>
#include <QFileInfo>

#include "Cp1252.h"
#include "InputFile.h"
#include "Text.h"

namespace label {

// The reinterpret_casts below between SQLWCHAR and char16_t buffers rest on this.
static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "the driver manager's wide characters are UTF-16");

namespace {

// This mark is stripped from connection strings before they are parsed and put back in front of
// the stored m_strConnect.
constexpr std::string_view kOdbcMark = "ODBC;";
constexpr SQLULEN kLoginTimeoutSeconds = 30;

// The API takes non-const pointers, so the string must be a mutable object that outlives the call.
SQLWCHAR* wide(std::u16string& text) { return reinterpret_cast<SQLWCHAR*>(text.data()); }

// A wide buffer's text up to its terminating zero (at most `capacity` characters).
std::u16string_view fromBuffer(const SQLWCHAR* buffer, size_t capacity) {
  const auto* text = reinterpret_cast<const char16_t*>(buffer);
  size_t n = 0;
  while (n < capacity && text[n] != 0) ++n;
  return std::u16string_view(text, n);
}

// Only ASCII letters change; other bytes stay as they are, which is enough for attribute keys.
std::string upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return text;
}

std::string withoutMark(const std::string& connect) {
  return connect.compare(0, kOdbcMark.size(), kOdbcMark) == 0 ? connect.substr(kOdbcMark.size()) : connect;
}

// One "key=value" of a connection string, as written, and its key and value.
struct Attribute {
  std::string text;
  std::string key;  // upper case, trimmed
  std::string value;
};

// Splits at the semicolons that are not inside a braced value.
std::vector<Attribute> attributes(const std::string& connect) {
  std::vector<Attribute> result;
  size_t i = 0;
  // The <= lets the loop run once more after a final semicolon, and once for an empty string,
  // adding an attribute with empty text and key. A part without = also keeps its text, with an
  // empty key.
  while (i <= connect.size()) {
    const size_t start = i;
    Attribute a;
    const size_t equals = connect.find('=', i);
    const size_t semicolon = connect.find(';', i);
    // With no = before the next semicolon, the part is no key=value pair and is kept only as text.
    if (equals == std::string::npos || (semicolon != std::string::npos && semicolon < equals)) {
      i = semicolon == std::string::npos ? connect.size() : semicolon;
    } else {
      std::string key = connect.substr(i, equals - i);
      key.erase(0, key.find_first_not_of(' '));
      key.erase(key.find_last_not_of(' ') + 1);
      a.key = upper(key);
      i = equals + 1;
      if (i < connect.size() && connect[i] == '{') {
        // A braced value ends at its closing brace; "}}" is one brace.
        for (++i; i < connect.size(); ++i) {
          if (connect[i] != '}') {
            a.value += connect[i];
          } else if (i + 1 < connect.size() && connect[i + 1] == '}') {
            a.value += '}';
            ++i;
          } else {
            ++i;
            break;
          }
        }
        // Text between the closing brace and the next semicolon is dropped from the value. For
        // example, PWD={a;b}}c} gives the value a;b}c and keeps the whole PWD={a;b}}c} as text.
        i = std::min(connect.find(';', i), connect.size());
      } else {
        const size_t end = std::min(connect.find(';', i), connect.size());
        a.value = connect.substr(i, end - i);
        i = end;
      }
    }
    a.text = connect.substr(start, i - start);
    result.push_back(std::move(a));
    ++i;  // past the semicolon
  }
  return result;
}

// The connection string without the attributes that hold a password: a
// binding is stored in the configuration store and shown in messages.
std::string withoutPasswords(const std::string& connect) {
  std::string result;
  bool first = true;
  // The other attributes keep their text as written, braces and spacing included, and are joined
  // with single semicolons.
  for (const Attribute& a : attributes(connect)) {
    if (a.key == "PWD" || a.key == "PASSWORD") continue;
    if (!first) result += ';';
    result += a.text;
    first = false;
  }
  return result;
}

}  // namespace

std::string ConnectAttribute(const std::string& connect, const std::string& key) {
  // Keys are compared in upper case, so dsn finds DSN. The first match wins, and a braced value
  // comes back without its braces.
  const std::string wanted = upper(key);
  for (const Attribute& a : attributes(withoutMark(connect)))
    if (a.key == wanted) return a.value;
  return std::string();
}

std::string CsvConnect(const std::string& path) {
  // A path with a semicolon is braced, as connection strings brace values.
  return "CSV=" + (path.find(';') == std::string::npos ? path : "{" + path + "}");
}

std::string DataSourceName(const std::string& connect) {
  // The order of preference is DSN, then the CSV file's name without its folder, then DATABASE,
  // then the whole string without its password attributes.
  if (std::string dsn = ConnectAttribute(connect, "DSN"); !dsn.empty()) return dsn;
  if (std::string csv = ConnectAttribute(connect, "CSV"); !csv.empty())
    return fromQString(QFileInfo(toQString(csv)).fileName());
  if (std::string database = ConnectAttribute(connect, "DATABASE"); !database.empty()) return database;
  return withoutPasswords(withoutMark(connect));
}

std::vector<CDataSourceInfo> ListDataSources() {
  std::vector<CDataSourceInfo> sources;
  SQLHENV env = SQL_NULL_HENV;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env))) return sources;
  SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  // User sources are listed before system ones, and the flag in each entry tells which list it
  // came from.
  for (const SQLUSMALLINT first : {SQL_FETCH_FIRST_USER, SQL_FETCH_FIRST_SYSTEM}) {
    SQLUSMALLINT direction = first;
    SQLWCHAR name[256];
    SQLWCHAR driver[256];
    SQLSMALLINT nameLength = 0, driverLength = 0;
    // Each buffer holds 256 characters; fromBuffer reads at most 255 of them, so a name without a
    // terminating zero stays inside the array.
    while (SQL_SUCCEEDED(SQLDataSourcesW(env, direction, name, 256, &nameLength, driver, 256, &driverLength))) {
      sources.push_back({cp1252::fromUtf16(fromBuffer(name, 255)), cp1252::fromUtf16(fromBuffer(driver, 255)),
                         first == SQL_FETCH_FIRST_SYSTEM});
      direction = SQL_FETCH_NEXT;
    }
  }
  SQLFreeHandle(SQL_HANDLE_ENV, env);
  return sources;
}

// ---------------------------------------------------------------- readers

namespace {

// Yields rows of the loaded table with the requested columns in the requested order. It refers to
// the table, which the database owns.
class CCsvRowReader : public CRowReader {
 public:
  CCsvRowReader(const CCsvTable& table, std::vector<int> columns) : m_table(table), m_Columns(std::move(columns)) {}
  bool Fetch(std::vector<std::u16string>& values, bool& end) override {
    // Fetch never fails: past the last row it reports end, and each value is cut to kMaxValue
    // characters, like the ODBC values.
    end = m_nRow >= m_table.m_Zeilen.size();
    if (end) return true;
    values.resize(m_Columns.size());
    for (size_t i = 0; i < m_Columns.size(); ++i)
      values[i] = m_table.Value(m_nRow, m_Columns[i]).substr(0, CDatabase::kMaxValue);
    ++m_nRow;
    return true;
  }

 private:
  const CCsvTable& m_table;
  std::vector<int> m_Columns;
  size_t m_nRow = 0;
};

}  // namespace

struct CDatabase::Odbc {
  SQLHENV env = SQL_NULL_HENV;
  SQLHDBC dbc = SQL_NULL_HDBC;
  bool connected = false;
  // ODBC needs a connection disconnected before its handle is freed, and the connection freed
  // before its environment. The checks let a half-built Odbc be destroyed as well.
  ~Odbc() {
    if (connected) SQLDisconnect(dbc);
    if (dbc != SQL_NULL_HDBC) SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    if (env != SQL_NULL_HENV) SQLFreeHandle(SQL_HANDLE_ENV, env);
  }
};

// A statement over some columns, their values bound as wide characters.
class COdbcRowReader : public CRowReader {
 public:
  // Takes ownership of the statement handle, which the destructor frees, and keeps one buffer and
  // one length indicator per column.
  COdbcRowReader(CDatabase& database, SQLHSTMT statement, size_t columns)
      : m_database(database), m_statement(statement), m_Buffers(columns), m_Indicators(columns) {}
  ~COdbcRowReader() override { SQLFreeHandle(SQL_HANDLE_STMT, m_statement); }
  // Binds once, so each later SQLFetch writes into the same buffers. The length passed is in bytes
  // and covers the kMaxValue + 1 characters of a buffer, the extra one for the terminating zero.
  bool Bind() {
    for (size_t i = 0; i < m_Buffers.size(); ++i)
      if (!SQL_SUCCEEDED(SQLBindCol(m_statement, SQLUSMALLINT(i + 1), SQL_C_WCHAR, m_Buffers[i].data(),
                                    sizeof(Buffer), &m_Indicators[i])))
        return false;
    return true;
  }
  bool Fetch(std::vector<std::u16string>& values, bool& end) override {
    const SQLRETURN result = SQLFetch(m_statement);
    end = result == SQL_NO_DATA;
    if (end) return true;
    if (!SQL_SUCCEEDED(result)) {
      m_database.TakeDiagnostics(SQL_HANDLE_STMT, m_statement);
      return false;
    }
    values.resize(m_Buffers.size());
    // A longer value arrives cut to the buffer (the driver reports it as a warning).
    for (size_t i = 0; i < m_Buffers.size(); ++i) {
      // A NULL column reads as an empty string, the same as an empty value.
      if (m_Indicators[i] == SQL_NULL_DATA)
        values[i].clear();
      else
        values[i].assign(fromBuffer(m_Buffers[i].data(), CDatabase::kMaxValue));  // no new string a row
    }
    return true;
  }

 private:
  using Buffer = std::array<SQLWCHAR, CDatabase::kMaxValue + 1>;
  CDatabase& m_database;
  SQLHSTMT m_statement;
  std::vector<Buffer> m_Buffers;
  std::vector<SQLLEN> m_Indicators;
};

// ---------------------------------------------------------------- connection

CDatabase::CDatabase() = default;
CDatabase::~CDatabase() = default;

bool CDatabase::IsOpen() const { return (m_pOdbc && m_pOdbc->connected) || m_pCsv; }

// Destroying the Odbc disconnects and frees its handles; readers made earlier must not be used
// after this.
void CDatabase::Close() {
  m_pOdbc.reset();
  m_pCsv.reset();
  m_strCsvTable.clear();
  m_strConnect.clear();
}

bool CDatabase::OpenEx(const std::string& connect) {
  // Close comes first, so a failed open leaves nothing of the previous source open.
  Close();
  m_strError.clear();
  const std::string text = withoutMark(connect);
  // A CSV attribute anywhere in the string selects the file path, and the other attributes are
  // then ignored.
  if (const std::string csv = ConnectAttribute(text, "CSV"); !csv.empty()) return OpenCsv(csv);

  m_pOdbc = std::make_unique<Odbc>();
  Odbc& o = *m_pOdbc;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &o.env)) ||
      !SQL_SUCCEEDED(SQLSetEnvAttr(o.env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0)) ||
      !SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, o.env, &o.dbc))) {
    m_strError = QStringLiteral("Der ODBC-Treibermanager ist nicht verfügbar.");
    m_pOdbc.reset();
    return false;
  }
  SQLSetConnectAttr(o.dbc, SQL_ATTR_ACCESS_MODE, reinterpret_cast<SQLPOINTER>(SQL_MODE_READ_ONLY), 0);
  // A server that does not answer must not hang the program.
  SQLSetConnectAttr(o.dbc, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(kLoginTimeoutSeconds), 0);
  std::u16string in = cp1252::toUtf16(text);
  std::vector<SQLWCHAR> out(4096);
  SQLSMALLINT outLength = 0;
  // With NOPROMPT, a string that lacks something makes the call fail instead of opening a driver
  // dialog.
  const SQLRETURN result = SQLDriverConnectW(o.dbc, nullptr, wide(in), SQL_NTS, out.data(), SQLSMALLINT(out.size()),
                                             &outLength, SQL_DRIVER_NOPROMPT);
  if (!SQL_SUCCEEDED(result)) {
    TakeDiagnostics(SQL_HANDLE_DBC, o.dbc);
    // Resetting m_pOdbc frees both handles through ~Odbc. connected is still false, so no
    // disconnect is attempted.
    m_pOdbc.reset();
    return false;
  }
  o.connected = true;
  // A completed string too long for the buffer: the one given serves.
  const std::string completed =
      size_t(outLength) < out.size() ? cp1252::fromUtf16(fromBuffer(out.data(), out.size())) : text;
  // Only the stored copy loses its passwords; the driver was given the full string.
  m_strConnect = std::string(kOdbcMark) + withoutPasswords(completed);
  return true;
}

// The whole file is read into memory and parsed. The table is named after the file name without
// its last suffix, so /x/preise.csv gives the table preise.
bool CDatabase::OpenCsv(const std::string& path) {
  QFile file(toQString(path));
  auto table = std::make_unique<CCsvTable>();
  if (QString why; !OpenInputFile(file, kMaxTextFileBytes, why)) {
    m_strError = QStringLiteral("Die CSV-Datei konnte nicht geöffnet werden:\n") + InputFileProblem(file.fileName(), why);
    return false;
  }
  const QByteArray bytes = file.readAll();
  // An open quote gives a message naming the file and the line where the quote opened; any other
  // error says the file has no column names.
  if (const CsvError error = table->Read(std::string_view(bytes.constData(), size_t(bytes.size())))) {
    if (error.kind == CsvError::openQuote)
      m_strError = QStringLiteral("%1 Zeile %2: Anführungszeichen nicht geschlossen")
                       .arg(QFileInfo(file).fileName())
                       .arg(error.line);
    else
      m_strError = QStringLiteral("Die CSV-Datei hat keine Spaltennamen:\n") + toQString(path);
    return false;
  }
  m_pCsv = std::move(table);
  m_strCsvTable = fromQString(QFileInfo(file).completeBaseName());
  // Storing ODBC;CSV=path lets OpenEx of m_strConnect reopen the same file.
  m_strConnect = std::string(kOdbcMark) + CsvConnect(path);
  return true;
}

void CDatabase::TakeDiagnostics(short handleType, void* handle) {
  QStringList lines;
  SQLWCHAR state[6];
  SQLINTEGER native = 0;
  SQLWCHAR message[1024];
  SQLSMALLINT length = 0;
  // Collects every diagnostic record of the handle, one message per line, until the call reports
  // no more. The buffer holds 1024 characters and fromBuffer reads at most 1023 of them.
  for (SQLSMALLINT record = 1;
       SQL_SUCCEEDED(SQLGetDiagRecW(handleType, handle, record, state, &native, message, 1024, &length)); ++record)
    lines << QStringView(fromBuffer(message, 1023)).toString();
  m_strError = lines.isEmpty() ? QStringLiteral("Unbekannter ODBC-Fehler.") : lines.join(QLatin1Char('\n'));
}

// ---------------------------------------------------------------- catalog

bool CDatabase::GetTables(std::vector<std::string>& names) { return ReadCatalog(true, std::string(), names); }

bool CDatabase::GetColumns(const std::string& table, std::vector<std::string>& names) {
  return ReadCatalog(false, table, names);
}

bool CDatabase::ReadCatalog(bool tables, const std::string& table, std::vector<std::string>& names) {
  names.clear();
  // A CSV source has one table, named after the file. Columns are given only for that name; any
  // other table gets an empty list and success.
  if (m_pCsv) {
    if (tables)
      names.push_back(m_strCsvTable);
    else if (table == m_strCsvTable)
      names = m_pCsv->m_Spalten;
    return true;
  }
  if (!IsOpen()) return false;
  SQLUSMALLINT supported = SQL_FALSE;
  SQLGetFunctions(m_pOdbc->dbc, tables ? SQL_API_SQLTABLES : SQL_API_SQLCOLUMNS, &supported);
  // A driver without this catalogue function yields an empty list and success, and SelectColumns
  // then skips its column check.
  if (supported != SQL_TRUE) {
    qDebug() << (tables ? "SQLTables not supported" : "SQLColumns not supported");
    return true;
  }
  SQLHSTMT statement = SQL_NULL_HSTMT;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, m_pOdbc->dbc, &statement))) {
    TakeDiagnostics(SQL_HANDLE_DBC, m_pOdbc->dbc);
    return false;
  }
  // Only tables and system tables are listed, not views.
  std::u16string types = u"'TABLE','SYSTEM TABLE'";
  std::u16string name = cp1252::toUtf16(table);
  const SQLRETURN result =
      tables ? SQLTablesW(statement, nullptr, 0, nullptr, 0, nullptr, 0, wide(types), SQL_NTS)
             : SQLColumnsW(statement, nullptr, 0, nullptr, 0, wide(name), SQL_NTS, nullptr, 0);
  SQLWCHAR tableName[CDatabase::kMaxValue + 1];
  SQLWCHAR columnName[CDatabase::kMaxValue + 1];
  SQLLEN tableLength = 0, columnLength = 0;
  // In the result sets of SQLTables and SQLColumns, column 3 is the table name and column 4 the
  // column name. Only column 3 is bound for a table list.
  bool ok = SQL_SUCCEEDED(result) &&
            SQL_SUCCEEDED(SQLBindCol(statement, 3, SQL_C_WCHAR, tableName, sizeof tableName, &tableLength)) &&
            (tables || SQL_SUCCEEDED(SQLBindCol(statement, 4, SQL_C_WCHAR, columnName, sizeof columnName, &columnLength)));
  SQLRETURN fetched = SQL_NO_DATA;
  while (ok && SQL_SUCCEEDED(fetched = SQLFetch(statement))) {
    const std::string found = cp1252::fromUtf16(fromBuffer(tableName, kMaxValue));
    if (tables) {
      names.push_back(found);
    } else if (found == table) {
      // The table argument is a search pattern: "_" and "%" match more.
      names.push_back(cp1252::fromUtf16(fromBuffer(columnName, kMaxValue)));
    }
  }
  // Success needs the loop to end on SQL_NO_DATA. An error from SQLFetch leaves fetched at that
  // error and fails the whole lookup.
  ok = ok && fetched == SQL_NO_DATA;
  if (!ok) TakeDiagnostics(SQL_HANDLE_STMT, statement);
  SQLFreeHandle(SQL_HANDLE_STMT, statement);
  return ok;
}

// ---------------------------------------------------------------- queries

bool CDatabase::QuoteIdentifier(const std::string& name, std::u16string& quoted) {
  SQLWCHAR buffer[8] = {};
  SQLSMALLINT length = 0;
  // The driver reports its identifier quote, and a space or nothing means it has none. The buffer
  // length is given in bytes, 16 for 8 characters.
  SQLGetInfoW(m_pOdbc->dbc, SQL_IDENTIFIER_QUOTE_CHAR, buffer, sizeof buffer, &length);
  const std::u16string quote(fromBuffer(buffer, 7));
  const std::u16string text = cp1252::toUtf16(name);
  if (quote.empty() || quote == u" ") {
    // A driver without quoted identifiers takes plain names only.
    const bool plain = !text.empty() && std::all_of(text.begin(), text.end(), [](char16_t c) {
      return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
    });
    if (!plain) {
      m_strError = QStringLiteral("Der Treiber kann den Namen [%1] nicht verwenden.").arg(toQString(name));
      return false;
    }
    quoted = text;
    return true;
  }
  quoted = quote;
  for (char16_t c : text) {
    quoted += c;
    // A quote inside the name is doubled.
    if (quote.size() == 1 && c == quote[0]) quoted += c;
  }
  quoted += quote;
  return true;
}

std::unique_ptr<CRowReader> CDatabase::SelectColumns(const std::string& table,
                                                     const std::vector<std::string>& columns) {
  m_strError.clear();
  // A CSV source needs no SQL: the columns are resolved to indexes here, and a missing column
  // fails before any row is read.
  if (m_pCsv) {
    const QString file = toQString(ConnectAttribute(m_strConnect, "CSV"));
    if (table != m_strCsvTable) {
      m_strError = QStringLiteral("Die Tabelle [%1] ist nicht die CSV-Datei\n%2").arg(toQString(table), file);
      return nullptr;
    }
    std::vector<int> indexes;
    for (const std::string& column : columns) {
      indexes.push_back(m_pCsv->ColumnIndex(column));
      if (indexes.back() < 0) {
        m_strError = QStringLiteral("Die Spalte [%1] fehlt in der CSV-Datei\n%2").arg(toQString(column), file);
        return nullptr;
      }
    }
    return std::make_unique<CCsvRowReader>(*m_pCsv, std::move(indexes));
  }
  // An empty column list also gives no reader, and m_strError stays empty.
  if (!IsOpen() || columns.empty()) return nullptr;
  // SQLite reads a double-quoted name that names no column as a string, so a
  // renamed column would fill every label with its old name: the columns must
  // be ones the catalog lists for the table (a table it does not know is left
  // to the driver to report).
  std::vector<std::string> known;
  // A catalogue that cannot be read, or that lists no columns for the table, skips the column
  // check rather than failing.
  const bool listed = GetColumns(table, known) && !known.empty();
  std::u16string quotedTable, list;
  if (!QuoteIdentifier(table, quotedTable)) return nullptr;
  for (const std::string& column : columns) {
    if (listed && std::find(known.begin(), known.end(), column) == known.end()) {
      m_strError =
          QStringLiteral("Die Spalte [%1] gibt es in der Tabelle [%2] nicht.").arg(toQString(column), toQString(table));
      return nullptr;
    }
    std::u16string quoted;
    if (!QuoteIdentifier(column, quoted)) return nullptr;
    list += (list.empty() ? u"" : u", ") + quoted;
  }
  // For example, table Preise with columns Nr and Text, on a driver that quotes with double
  // quotes, gives SELECT "Nr", "Text" FROM "Preise".
  std::u16string sql = u"SELECT " + list + u" FROM " + quotedTable;
  SQLHSTMT statement = SQL_NULL_HSTMT;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, m_pOdbc->dbc, &statement))) {
    TakeDiagnostics(SQL_HANDLE_DBC, m_pOdbc->dbc);
    return nullptr;
  }
  // The reader owns the statement from here on, so returning nullptr below frees the handle
  // through its destructor.
  auto reader = std::make_unique<COdbcRowReader>(*this, statement, columns.size());
  if (!SQL_SUCCEEDED(SQLExecDirectW(statement, wide(sql), SQL_NTS)) || !reader->Bind()) {
    TakeDiagnostics(SQL_HANDLE_STMT, statement);
    return nullptr;
  }
  return reader;
}

}  // namespace label
