#include "Groesse.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace label {

namespace {

// Drops the zeros that end the digits after the point, keeping the point.
std::string dropTrailingZeros(std::string digits) {
  if (digits.find('.') == std::string::npos) return digits;
  while (digits.back() == '0') digits.pop_back();
  return digits;
}

}  // namespace

QString GcvtText(double value, int digits) {
  char buffer[64];
  // The exponent after rounding to `digits` significant digits decides the notation.
  std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, value);
  const std::string scientific = buffer;
  const size_t e = scientific.find('e');
  const int exponent = std::atoi(scientific.c_str() + e + 1);
  if (exponent < -4 || exponent > digits - 1) {
    std::string mantissa = scientific.substr(0, e);
    if (mantissa.find('.') == std::string::npos) mantissa += '.';
    std::snprintf(buffer, sizeof buffer, "e%c%03d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return QString::fromStdString(dropTrailingZeros(mantissa) + buffer);
  }
  std::snprintf(buffer, sizeof buffer, "%#.*f", digits - 1 - exponent, value);
  return QString::fromStdString(dropTrailingZeros(buffer));
}

QString GroessenText(int first, int second) {
  return GcvtText(first / 100.0, 4) + QStringLiteral(" cm x ") + GcvtText(second / 100.0, 4) +
         QStringLiteral(" cm");
}

}  // namespace label
