/*
 * Parses typed DM prices into amounts and formats amounts back with the configured separators.
 * amount strips blanks and "DM", splits off the sign and the fraction, and checks the integer part
 * with readInteger. It then converts the assembled C-locale string with from_chars. number rounds
 * with snprintf and groups the thousands; formatPreis and euroText combine the two.
 */
#include "PreisFormat.h"

#include <QStringList>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

namespace label {

namespace {

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Digits grouped by `sep` in threes after the first group ("1.234.567"), or
// plain digits. Appends the digits to `out`.
bool readInteger(const QString& s, QChar sep, std::string& out) {
  if (s.isEmpty()) return false;
  const QStringList groups = s.split(sep);
  for (qsizetype i = 0; i < groups.size(); ++i) {
    const QString& g = groups[i];
    // Only the first group may be shorter than three digits, and only the first may stand alone
    // longer: "1.234" passes, while "12.34" and "1234.567" fail.
    if (g.isEmpty() || (i > 0 && g.size() != 3) || (i == 0 && groups.size() > 1 && g.size() > 3)) return false;
    for (QChar c : g) {
      if (!isDigit(c)) return false;
      out += char(c.unicode());
    }
  }
  return true;
}

}  // namespace

std::optional<double> CPreisFormat::amount(const QString& typed) const {
  QString text = typed;
  text.remove(QStringLiteral("DM"));
  text.remove(QLatin1Char(' '));
  if (text.isEmpty()) return 0.0;
  std::string number;
  if (text.front() == QLatin1Char('-') || text.front() == QLatin1Char('+')) {
    if (text.front() == QLatin1Char('-')) number += '-';
    text.remove(0, 1);
  }
  QString integer = text;
  QString fraction;
  // For example, "1.234,50" splits at the comma into "1.234" and "50" and builds "1234.50".
  const qsizetype decimal = text.indexOf(m_cDecimalSep);
  if (decimal >= 0) {
    integer = text.left(decimal);
    fraction = text.mid(decimal + 1);
  } else if (text.count(m_cThousandSep) == 1 && text.size() - text.indexOf(m_cThousandSep) - 1 != 3) {
    // "1.5" means one and a half, not fifteen.
    const qsizetype point = text.indexOf(m_cThousandSep);
    integer = text.left(point);
    fraction = text.mid(point + 1);
    if (fraction.isEmpty()) return std::nullopt;
  }
  if (!readInteger(integer, m_cThousandSep, number)) return std::nullopt;
  // A fraction of "-" or "--" adds no decimals, so "5,-" reads as 5.
  if (fraction != QLatin1String("-") && fraction != QLatin1String("--")) {
    number += '.';
    for (QChar c : fraction) {
      if (!isDigit(c)) return std::nullopt;
      number += char(c.unicode());
    }
  }
  double value = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (error != std::errc() || end != number.data() + number.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

QString CPreisFormat::number(double value) const {
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, "%.2f", value);
  QString fixed = QString::fromLatin1(buffer);
  const bool negative = fixed.startsWith(QLatin1Char('-'));
  if (negative) fixed.remove(0, 1);
  QString integer = fixed.left(fixed.size() - 3);
  // For example, 1234567.5 prints as "1234567.50"; the integer "1234567" gets separators at 4 then
  // 1, giving "1.234.567,50".
  for (qsizetype i = integer.size() - 3; i > 0; i -= 3) integer.insert(i, m_cThousandSep);
  return (negative ? QStringLiteral("-") : QString()) + integer + m_cDecimalSep + fixed.right(2);
}

QString CPreisFormat::formatPreis(const QString& text) const {
  const std::optional<double> value = amount(text);
  if (!value) return text;
  // Amounts that round to zero cents show only the currency text.
  if (std::fabs(*value) < 0.005) return currency();
  return number(*value) + QStringLiteral(" DM");
}

QString CPreisFormat::euroText(double dm, float euroFactor) const {
  if (euroFactor <= 0) return QString();
  const double euro = dm / euroFactor;
  const QString text = std::fabs(euro) < 0.005 ? QString() : number(euro);
  // For example, 10 DM with factor 2 gives "€ 5,00"; below half a cent the number is left out, but
  // the sign and blank remain.
  return QString(QChar(0x20AC)) + QLatin1Char(' ') + text;
}

}  // namespace label
