#include "Units.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <cstdio>
#include <string>

namespace label {

namespace {

// Truncates toward zero; a value beyond the limit (or not a number) is held
// at the limit, so that adding it to a coordinate cannot overflow.
int truncToInt(long double value) {
  if (std::isnan(value)) return 0;
  if (value >= kMaxUnits) return kMaxUnits;
  if (value <= -kMaxUnits) return -kMaxUnits;
  return int(value);
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Leading blanks and a sign, as the C library's readers take them; true for '-'.
bool takeSign(std::string_view& s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  if (s.empty() || (s.front() != '+' && s.front() != '-')) return false;
  const bool negative = s.front() == '-';
  s.remove_prefix(1);
  return negative;
}

}  // namespace

double parseDecimal(std::string_view s) {
  const bool negative = takeSign(s);
  double value = 0;
  // from_chars ignores the user's locale, so '.' is always the decimal point.
  std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
  return negative ? -value : value;
}

double parseDecimal(const QString& text) { return parseDecimal(std::string_view(text.toStdString())); }

int parseInteger(std::string_view s) {
  const bool negative = takeSign(s);
  long long value = 0;
  for (char c : s) {
    if (c < '0' || c > '9') break;
    value = std::min<long long>(value * 10 + (c - '0'), 1LL + std::numeric_limits<int>::max());
  }
  if (negative) value = -value;
  return int(std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int parseInteger(const QString& text) { return parseInteger(std::string_view(text.toStdString())); }

std::optional<double> parseTypedNumber(const QString& text) {
  QString number = text.trimmed();
  if (number.endsWith(QLatin1String("mm"), Qt::CaseInsensitive)) number = number.chopped(2).trimmed();
  number.replace(QLatin1Char(','), QLatin1Char('.'));
  const std::string bytes = number.toStdString();
  std::string_view s = bytes;
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  double value = 0;
  // from_chars ignores the user's locale and takes neither blanks nor "inf".
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::fixed);
  if (s.empty() || error != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

QString formatGeneral4(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.4g", value);
  return QString::fromLatin1(buffer);
}

double unitsToMm(int units, int dimension) { return double(units) / 10000.0 * dimension; }

QString mmText(double mm) { return formatGeneral4(std::round(mm * 10) / 10 + 0.0) + QStringLiteral(" mm"); }

int mmToUnits(double mm, int dimension) { return dimension == 0 ? 0 : truncToInt(mm * 10000 / dimension); }

double fontSizeToMm(int schriftgroesse, int labelHeight) {
  return double(schriftgroesse) * BAR_FONT_FACTOR * labelHeight / 10000;
}

int mmToFontSize(double mm, int labelHeight) {
  return labelHeight == 0 ? 0 : truncToInt(mm * BAR_FONT_INVERSE * 10000 / labelHeight);
}

int symbolHeightForWidth(int width, double pw, double ph, int labelWidth, int labelHeight) {
  if (pw <= 0 || labelHeight == 0) return 0;
  // Extended precision, truncated: label units differ in x and y.
  return truncToInt(static_cast<long double>(width) * (ph / pw) * (static_cast<long double>(labelWidth) / labelHeight));
}

}  // namespace label
