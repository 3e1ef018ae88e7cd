#include "BarUnits.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <cstdio>
#include <string>

namespace {

// Truncates toward zero; a value beyond the limit (or not a number) is held
// at the limit, so that adding it to a coordinate cannot overflow.
int truncToInt(long double value) {
  if (std::isnan(value)) return 0;
  if (value >= kMaxUnits) return kMaxUnits;
  if (value <= -kMaxUnits) return -kMaxUnits;
  return int(value);
}

}  // namespace

double parseDecimal(const QString& text) {
  const std::string s = text.toStdString();
  size_t i = 0;
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  double value = 0;
  // from_chars ignores the user's locale, so '.' is always the decimal point.
  std::from_chars(s.data() + i, s.data() + s.size(), value, std::chars_format::general);
  return negative ? -value : value;
}

int parseInteger(const QString& text) {
  const std::string s = text.toStdString();
  const long long value = std::strtoll(s.c_str(), nullptr, 10);
  return int(std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

QString formatGeneral4(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.4g", value);
  return QString::fromLatin1(buffer);
}

double unitsToMm(int units, int dimension) { return double(units) / 10000.0 * dimension; }

QString mmText(double mm) { return formatGeneral4(mm) + QStringLiteral(" mm"); }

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
