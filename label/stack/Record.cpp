/*
 * Splits and joins the newline-separated bindings of fields to a table, and reads the bound
 * columns row by row through CRecord. Open() always closes first, checks that no name is empty,
 * connects, selects the columns and then fetches the first row with MoveNext(). Each fetched row
 * replaces m_Values, converted to Windows-1252, and m_bLossy collects any loss over the rows.
 * Close() leaves the record at its end with one empty value for each column.
 */
#include "Record.h"

#include "Cp1252.h"
#include "Text.h"

namespace label {

namespace {

// "[name]" without its brackets.
std::string unbracketed(const std::string& part) {
  // Strips only a pair of brackets: "[T]" gives "T" and "[]" gives "", but "[T" stays as it is.
  if (part.size() >= 2 && part.front() == '[' && part.back() == ']') return part.substr(1, part.size() - 2);
  return part;
}

}  // namespace

// For "ODBC;DSN=x\n[T]\n[C]" this gives connect "ODBC;DSN=x", table "[T]" and column "[C]". A link
// without a newline goes whole into connect.
void SplitDBLink(const std::string& link, std::string& connect, std::string& table, std::string& column) {
  const size_t first = link.find('\n');
  const size_t second = first == std::string::npos ? std::string::npos : link.find('\n', first + 1);
  connect = link.substr(0, first);
  table = first == std::string::npos ? std::string() : link.substr(first + 1, second - first - 1);
  column = second == std::string::npos ? std::string() : link.substr(second + 1);
}

std::string MakeDBLink(const std::string& connect, const std::string& table, const std::string& column) {
  if (table.empty() || column.empty()) return std::string();
  return connect + "\n[" + table + "]\n[" + column + "]";
}

CRecord::CRecord(std::string connect, std::string table, std::vector<std::string> columns)
    : m_strTable(std::move(table)), m_strConnect(std::move(connect)), m_Columns(std::move(columns)) {}

bool CRecord::Open() {
  // Drops any earlier reader and connection so that Open() can be called again.
  Close();
  const std::string table = unbracketed(m_strTable);
  std::vector<std::string> columns;
  for (const std::string& part : m_Columns) {
    columns.push_back(unbracketed(part));
    if (table.empty() || columns.back().empty()) {
      m_strError = QStringLiteral("Die ODBC-Verknüpfung ist unvollständig:\n") + toQString(m_strConnect + m_strTable + part);
      return false;
    }
  }
  // On failure the error text is read before Close(), which could replace it.
  if (!m_Database.OpenEx(m_strConnect) || !(m_pReader = m_Database.SelectColumns(table, columns))) {
    m_strError = m_Database.ErrorText();
    m_Database.Close();
    return false;
  }
  // MoveNext() fetches nothing while m_bEOF is set, so it is cleared first. A fetch error closes
  // the record again.
  m_bEOF = false;
  if (MoveNext()) return true;
  Close();
  return false;
}

bool CRecord::MoveNext() {
  // A closed record, or one already at its end, stays unchanged and reports success.
  if (!m_pReader || m_bEOF) return true;
  if (!m_pReader->Fetch(m_Row, m_bEOF)) {
    m_strError = m_Database.ErrorText();
    return false;
  }
  // Past the last row the values are empty.
  m_Values.resize(m_Columns.size());
  for (size_t i = 0; i < m_Values.size(); ++i) {
    bool lossy = false;
    if (m_bEOF)
      m_Values[i].clear();
    else
      m_Values[i] = cp1252::fromUtf16(m_Row[i], &lossy);
    // Once any value has lost a character, m_bLossy stays set for the later rows.
    m_bLossy = m_bLossy || lossy;
  }
  return true;
}

void CRecord::Close() {
  m_pReader.reset();
  m_Database.Close();
  m_bEOF = true;
  m_Values.assign(m_Columns.size(), std::string());
}

}  // namespace label
