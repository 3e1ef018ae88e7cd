#include "Record.h"

#include "Cp1252.h"
#include "Text.h"

namespace label {

namespace {

// "[name]" without its brackets.
std::string unbracketed(const std::string& part) {
  if (part.size() >= 2 && part.front() == '[' && part.back() == ']') return part.substr(1, part.size() - 2);
  return part;
}

}  // namespace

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

CRecord::CRecord(std::string connect, std::string table, std::string column)
    : m_strTable(std::move(table)), m_strConnect(std::move(connect)), m_strColumn(std::move(column)) {}

bool CRecord::Open() {
  Close();
  const std::string table = unbracketed(m_strTable);
  const std::string column = unbracketed(m_strColumn);
  if (table.empty() || column.empty()) {
    m_strError = QStringLiteral("Die ODBC-Verknüpfung ist unvollständig:\n") +
                 toQString(m_strConnect + m_strTable + m_strColumn);
    return false;
  }
  if (!m_Database.OpenEx(m_strConnect) || !(m_pReader = m_Database.SelectColumn(table, column))) {
    m_strError = m_Database.ErrorText();
    m_Database.Close();
    return false;
  }
  m_bEOF = false;
  if (MoveNext()) return true;
  Close();
  return false;
}

bool CRecord::MoveNext() {
  if (!m_pReader || m_bEOF) return true;
  std::u16string value;
  if (!m_pReader->Fetch(value, m_bEOF)) {
    m_strError = m_Database.ErrorText();
    return false;
  }
  // Past the last row the value is empty.
  bool lossy = false;
  m_strValue = m_bEOF ? std::string() : cp1252::fromUtf16(value, &lossy);
  m_bLossy = m_bLossy || lossy;
  return true;
}

void CRecord::Close() {
  m_pReader.reset();
  m_Database.Close();
  m_bEOF = true;
  m_strValue.clear();
}

}  // namespace label
