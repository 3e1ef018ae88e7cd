/*
 * Turns the bytes of a CSV file into column names and rows. decode picks the encoding and yields
 * UTF-16 text, chooseSeparator reads the separator off the first line, and split walks the text
 * once, switching between quoted and unquoted fields. Read clears the table first, so a failed
 * read leaves it empty, and it keeps the first record as the column names.
 */
#include "CsvTable.h"

#include <QStringDecoder>

#include "Cp1252.h"

namespace label {

namespace {

std::u16string decode(std::string_view bytes) {
  // A spreadsheet's "Unicode text" is UTF-16 with its byte order mark.
  for (const auto& [bom, encoding] : {std::pair{std::string_view("\xFF\xFE"), QStringDecoder::Utf16LE},
                                      std::pair{std::string_view("\xFE\xFF"), QStringDecoder::Utf16BE}}) {
    if (bytes.substr(0, bom.size()) != bom) continue;
    QStringDecoder utf16(encoding);
    const std::string_view body = bytes.substr(bom.size());
    return QString(utf16(QByteArrayView(body.data(), qsizetype(body.size())))).toStdU16String();
  }
  constexpr std::string_view kBom = "\xEF\xBB\xBF";
  const bool bom = bytes.substr(0, kBom.size()) == kBom;
  const std::string_view body = bom ? bytes.substr(kBom.size()) : bytes;
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString text = utf8(QByteArrayView(body.data(), qsizetype(body.size())));
  // A single invalid sequence anywhere sends the whole file to the Windows-1252 decoding.
  if (!utf8.hasError()) return text.toStdU16String();
  return cp1252::toUtf16(bytes);
}

// Counts the separators of the first line outside quotes: the one used most
// wins, a comma when there is none.
char16_t chooseSeparator(const std::u16string& text) {
  size_t commas = 0, semicolons = 0, tabs = 0;
  bool quoted = false;
  for (char16_t c : text) {
    // A doubled quote toggles the state twice and so leaves it as it was. Separators inside quotes
    // are not counted.
    if (c == u'"') quoted = !quoted;
    if (quoted) continue;
    if (c == u'\n' || c == u'\r') break;
    if (c == u',') ++commas;
    if (c == u';') ++semicolons;
    if (c == u'\t') ++tabs;
  }
  // Tabs must beat both others outright, and a tie between commas and semicolons goes to the
  // comma: a first line a;b,c counts one of each and so gives a comma.
  if (tabs > commas && tabs > semicolons) return u'\t';
  return semicolons > commas ? u';' : u',';
}

// Splits the text into records of fields. Blank lines are no records. A
// quote still open at the end sets `openQuoteLine` to the line where it opened.
std::vector<std::vector<std::u16string>> split(const std::u16string& text, char16_t separator, int& openQuoteLine) {
  std::vector<std::vector<std::u16string>> records;
  std::vector<std::u16string> record;
  std::u16string field;
  bool quoted = false;
  bool fieldStarted = false;  // the record has a field, even an empty one
  int line = 1;
  int quoteLine = 0;
  const auto endField = [&] {
    record.push_back(std::move(field));
    field.clear();
  };
  const auto endRecord = [&] {
    // fieldStarted keeps a trailing empty field: a, gives the field a and an empty one. A blank
    // line starts no field and so adds no record.
    if (fieldStarted || !field.empty()) endField();
    if (!record.empty()) records.push_back(std::move(record));
    record.clear();
    fieldStarted = false;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    // A CR, or an LF not preceded by a CR, counts one line, so CR LF counts once. Lines are
    // counted inside quotes too, which keeps quoteLine right for a field that spans lines.
    if (c == u'\r' || (c == u'\n' && (i == 0 || text[i - 1] != u'\r'))) ++line;
    if (quoted) {
      if (c != u'"') {
        field += c;
      } else if (i + 1 < text.size() && text[i + 1] == u'"') {
        field += u'"';
        ++i;
      } else {
        // After the closing quote the field stays open and text up to the next separator is
        // appended, so "ab"c reads as abc.
        quoted = false;
      }
      continue;
    }
    if (c == u'"') {
      quoted = true;
      quoteLine = line;
      fieldStarted = true;
    } else if (c == separator) {
      endField();
      fieldStarted = true;
    } else if (c == u'\n' || c == u'\r') {
      endRecord();
      if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    } else {
      field += c;
    }
  }
  endRecord();
  openQuoteLine = quoted ? quoteLine : 0;
  return records;
}

}  // namespace

CsvError CCsvTable::Read(std::string_view bytes) {
  m_Spalten.clear();
  m_Zeilen.clear();
  const std::u16string text = decode(bytes);
  int openQuoteLine = 0;
  auto records = split(text, chooseSeparator(text), openQuoteLine);
  if (openQuoteLine > 0) return {CsvError::openQuote, openQuoteLine};
  if (records.empty()) return {CsvError::noColumns, 0};
  for (const std::u16string& name : records.front()) m_Spalten.push_back(cp1252::fromUtf16(name));
  records.erase(records.begin());
  m_Zeilen = std::move(records);
  return {};
}

int CCsvTable::ColumnIndex(const std::string& name) const {
  for (size_t i = 0; i < m_Spalten.size(); ++i)
    if (m_Spalten[i] == name) return int(i);
  return -1;
}

const std::u16string& CCsvTable::Value(size_t row, int column) const {
  static const std::u16string kEmpty;
  const auto& fields = m_Zeilen.at(row);
  // A column of -1 converts to the largest size_t and so also gives the empty value. at() throws
  // std::out_of_range for a row past the end.
  return size_t(column) < fields.size() ? fields[size_t(column)] : kEmpty;
}

}  // namespace label
