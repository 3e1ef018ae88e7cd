#include "EtsFile.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <set>

#include "Etikette.h"
#include "IniImport.h"
#include "Trim.h"
#include "Units.h"

namespace label {

namespace {

constexpr size_t kLabelItems = 9;
constexpr size_t kFieldItems = 29;
// The first line shorter than this ends the labels.
constexpr size_t kShortestLabelLine = 15;
constexpr int kSymbolColour = -1;
constexpr int kBold = 700;
constexpr char kSuchfeldFlag = '\x01';
constexpr char kSymbolCharSetMark = '\xB7';

// Leading blanks, a sign, then a digit: the old program always wrote a
// number there.
bool startsWithNumber(std::string_view s) {
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) s.remove_prefix(1);
  return !s.empty() && s.front() >= '0' && s.front() <= '9';
}

// The lines of a text: each ends at a line feed or at the end of the text.
class CLines {
 public:
  explicit CLines(std::string_view text) : m_rest(text) {}

  // The next line; false at the end of the text.
  bool Next(std::string_view& line) {
    if (m_rest.empty()) return false;
    const size_t end = m_rest.find('\n');
    line = m_rest.substr(0, end);
    m_rest.remove_prefix(end == std::string_view::npos ? m_rest.size() : end + 1);
    ++m_nLine;
    return true;
  }
  int Number() const { return m_nLine; }

 private:
  std::string_view m_rest;
  int m_nLine = 0;
};

// The items of a label line, cut at its tabs.
class CItems {
 public:
  // One pass over the line: items are short, so a search call per item
  // would cost more than the bytes it looks at.
  void Split(std::string_view line) {
    m_items.clear();
    size_t start = 0;
    for (size_t i = 0; i < line.size(); ++i) {
      if (line[i] != '\t') continue;
      m_items.push_back(line.substr(start, i - start));
      start = i + 1;
    }
    m_items.push_back(line.substr(start));
  }
  size_t Size() const { return m_items.size(); }
  // Item i (from 0) as it stands; empty when the line does not have it.
  std::string_view Raw(size_t i) const { return i < m_items.size() ? m_items[i] : std::string_view(); }

 private:
  std::vector<std::string_view> m_items;
};

// The items of the label, or of one field of it, numbered from 1 as the
// format describes them.
class CItemGroup {
 public:
  CItemGroup(const CItems& items, size_t first) : m_items(items), m_first(first) {}
  std::string_view Raw(size_t k) const { return m_items.Raw(m_first + k - 1); }
  std::string_view Text(size_t k) const { return trimmed(Raw(k)); }
  int Number(size_t k) const { return parseInteger(Raw(k)); }

 private:
  const CItems& m_items;
  size_t m_first;
};

// A value of the old label's units in label thousandths. The quotient wraps
// like the 32-bit integers the file was made for.
int32_t thousandths(int value, int extent) {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(value) * 1000 / extent));
}

std::unique_ptr<CTavikObj> buildOldField(const CItemGroup& item, int wx, int wy) {
  const auto x = [&](size_t k) { return thousandths(item.Number(k), wx); };
  const auto y = [&](size_t k) { return thousandths(item.Number(k), wy); };
  auto field = std::make_unique<CTavikObj>();
  field->m_nKind = item.Number(1) != 0 ? FIELD_SYMBOL : FIELD_TEXT;
  field->m_bAuto = item.Number(3) == 0;
  const std::string_view text = item.Raw(28);
  field->m_bSuchfeld = !text.empty() && text.front() == kSuchfeldFlag;
  const std::string_view symbol = item.Text(9);
  // An empty text item marks a symbol, whatever the colour says.
  if (trimmed(text).empty()) {
    field->m_strText = std::string(symbol);
    field->m_nKind = FIELD_SYMBOL;
  } else {
    // The flag character goes as it stands: were the item trimmed first, a
    // blank flag would take the text's first letter with it.
    field->m_strText = std::string(trimmed(text.substr(1)));
    field->m_strStandardText = std::string(item.Text(29));
  }

  const int colour = item.Number(23);
  const int align = item.Number(15);
  const bool textField = colour != kSymbolColour;
  field->m_rect = {x(10), y(11), x(12), y(13)};
  // A left- or right-aligned text spans the edges of its text.
  if (textField && (align == 0 || align == 1)) {
    field->m_rect.left = x(17);
    field->m_rect.right = x(16);
  }
  field->m_nAlign = align == 0 ? ALIGN_LEFT : align == 1 ? ALIGN_RIGHT : ALIGN_CENTER;
  if (!textField) {
    field->m_nKind = FIELD_SYMBOL;
    field->m_strText = std::string(symbol);
    return field;
  }

  CHARFORMAT& cf = field->m_cf;
  cf.cbSize = CHARFORMAT::kSize;
  cf.yHeight = y(22);
  cf.SetFaceName(std::string(item.Text(8)));
  cf.bCharSet = !symbol.empty() && symbol.front() == kSymbolCharSetMark ? CHARFORMAT::SYMBOL_CHARSET
                                                                       : CHARFORMAT::DEFAULT_CHARSET;
  cf.dwMask = CHARFORMAT::CFM_SIZE | CHARFORMAT::CFM_FACE | CHARFORMAT::CFM_CHARSET | CHARFORMAT::CFM_BOLD |
              CHARFORMAT::CFM_ITALIC | CHARFORMAT::CFM_UNDERLINE;
  cf.dwEffects = (item.Number(4) == kBold ? CHARFORMAT::CFE_BOLD : 0) |
                 (item.Number(5) != 0 ? CHARFORMAT::CFE_ITALIC : 0) |
                 (item.Number(6) != 0 ? CHARFORMAT::CFE_UNDERLINE : 0);
  field->m_bAuto = 1;
  field->m_nSchriftgroesse = AutoFontSize(field->m_rect);
  if (field->m_strStandardText == "PreisDM" || field->m_strStandardText == "Preis")
    field->m_nKind = FIELD_PRICE_DM;
  else if (field->m_strStandardText == "PreisEuro")
    field->m_nKind = FIELD_PRICE_EURO;
  field->m_crColor = ColourOfNumber(colour);
  return field;
}

}  // namespace

CEtsContent::~CEtsContent() { Clear(); }

void CEtsContent::Clear() {
  title.clear();
  formatId = 0;
  for (CEtikette* label : labels) delete label;
  labels.clear();
  fieldNames.clear();
}

CEtsError ReadEtsFile(std::string_view bytes, CEtsContent& content) {
  if (bytes.empty()) return {CEtsError::empty};
  // NUL bytes are skipped wherever they stand.
  std::string withoutNul;
  if (std::memchr(bytes.data(), 0, bytes.size())) {
    withoutNul.reserve(bytes.size());
    std::copy_if(bytes.begin(), bytes.end(), std::back_inserter(withoutNul), [](char c) { return c != 0; });
    bytes = withoutNul;
  }

  CLines lines(bytes);
  std::string_view line;
  const auto tooLong = [&] { return CEtsError{CEtsError::lineTooLong, lines.Number()}; };
  std::string_view header[3];
  for (std::string_view& h : header) {
    if (!lines.Next(h)) break;
    if (h.size() > kMaxEtsLine) return tooLong();
  }
  if (!startsWithNumber(header[1])) return {CEtsError::noFormat, 2};
  content.title = std::string(trimmedRight(header[0]));
  content.formatId = parseInteger(header[1]);

  std::set<std::string> named;
  CItems items;
  bool skipped = false;
  while (lines.Next(line) && line.size() >= kShortestLabelLine) {
    if (line.size() > kMaxEtsLine) return tooLong();
    items.Split(line);
    const CItemGroup label(items, 0);
    const int wx = label.Number(6);
    const int wy = label.Number(7);
    // Coordinates are divided by the old label's size.
    if (wx == 0 || wy == 0) {
      skipped = true;
      continue;
    }
    // The line must reach every field's first item; the missing items of
    // the last one read as empty.
    const int64_t count = label.Number(3);
    const int64_t held = items.Size() <= kLabelItems ? 0 : (items.Size() - kLabelItems - 1) / kFieldItems + 1;
    if (count < 0 || count > held) return {CEtsError::fieldCount, lines.Number(), count, held};

    auto old = std::make_unique<CEtikette>();
    old->m_nAnzahl = label.Number(2);
    for (int64_t f = 0; f < count; ++f) {
      auto field = buildOldField(CItemGroup(items, kLabelItems + size_t(f) * kFieldItems), wx, wy);
      if (named.insert(field->m_strStandardText).second) content.fieldNames.push_back(field->m_strStandardText);
      old->m_Texte.push_back(field.release());
    }
    content.labels.push_back(old.release());
  }
  if (skipped && content.labels.empty()) return {CEtsError::noLabel};
  return {};
}

QString EtsErrorText(const CEtsError& error, const QString& path) {
  if (error.kind == CEtsError::empty) return QStringLiteral("Die Datei\n%1\nist leer.").arg(path);
  const QString start = QStringLiteral("Die Datei\n%1\nist kein alter Stapel: ").arg(path);
  switch (error.kind) {
    case CEtsError::noFormat: return start + QStringLiteral("Zeile 2 nennt kein Papierformat.");
    case CEtsError::lineTooLong:
      return start + QStringLiteral("Zeile %1 ist länger als %2 Zeichen.").arg(error.line).arg(kMaxEtsLine);
    case CEtsError::fieldCount:
      return start +
             QStringLiteral("Zeile %1 nennt %2 Felder, enthält aber nur %3.").arg(error.line).arg(error.fields).arg(error.held);
    case CEtsError::noLabel: return start + QStringLiteral("keine ihrer Etikettenzeilen nennt die Größe der Etikette.");
    default: return QString();
  }
}

}  // namespace label
