#include "PreisFormat.h"

#include <QRegularExpression>
#include <cstdio>

#include "Units.h"

namespace label {

namespace {

// The amount as "%.2f" gives it, which decides what the user sees.
QString twoDecimals(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.2f", value);
  return QString::fromLatin1(buffer);
}

}  // namespace

CPreisFormat::CPreisFormat(const QLocale& locale, const QString& currencySymbol)
    : m_Locale(locale),
      m_strSymbol(currencySymbol),
      m_strCurrency(currencySymbol + ' '),
      m_strDecimalSep(locale.decimalPoint()),
      m_strThousandSep(locale.groupSeparator()) {}

CPreisFormat CPreisFormat::system() {
  const QLocale locale;
  return CPreisFormat(locale, locale.currencySymbol());
}

double CPreisFormat::amount(const QString& typed) const {
  QString text = typed;
  if (!m_strThousandSep.isEmpty()) text.remove(m_strThousandSep);
  text.remove(m_strCurrency);
  if (!m_strDecimalSep.isEmpty()) text.replace(m_strDecimalSep, QStringLiteral("."));
  text.remove(' ');
  text.replace('-', '0');  // "5,-" means 5.0
  const qsizetype firstDigit = text.indexOf(QRegularExpression(QStringLiteral("[0-9]")));
  if (firstDigit < 0) return 0;
  return parseDecimal(text.mid(firstDigit));
}

QString CPreisFormat::formatPreis(const QString& text) const {
  const QString fixed = twoDecimals(amount(text));
  if (fixed == QStringLiteral("0.00")) return m_strCurrency;
  return m_Locale.toCurrencyString(fixed.toDouble(), m_strSymbol, 2);
}

QString CPreisFormat::euroText(double dm, float euroFactor) const {
  if (euroFactor <= 0) return QString();
  const QString fixed = twoDecimals(dm / euroFactor);
  const QString number = fixed == QStringLiteral("0.00") ? QString() : m_Locale.toString(fixed.toDouble(), 'f', 2);
  return QString(QChar(0x20AC)) + ' ' + number;
}

}  // namespace label
