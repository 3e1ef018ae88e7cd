#pragma once
// Normalising price texts and converting DM prices to Euro with the user's
// locale. The locale and its currency symbol are given, so that tests can
// fix a German locale whose currency is "DM".

#include <QLocale>
#include <QString>

namespace label {

class CPreisFormat {
 public:
  // currencySymbol without the trailing blank ("DM").
  CPreisFormat(const QLocale& locale, const QString& currencySymbol);
  // The user's own locale and currency symbol.
  static CPreisFormat system();

  // The currency symbol followed by one blank (m_strCurrency).
  QString currency() const { return m_strCurrency; }
  QString decimalSep() const { return m_strDecimalSep; }
  QString thousandSep() const { return m_strThousandSep; }

  // The amount a DM price text stands for: separators and the currency
  // removed, "-" read as "0", leading characters up to the first digit
  // dropped, then read as a decimal number (0 when nothing is left).
  double amount(const QString& text) const;
  // The normalised DM text of a typed price: the currency form of the amount
  // rounded to cents, or the currency symbol and blank alone for zero.
  QString formatPreis(const QString& text) const;
  // The text of the Euro field for a DM amount: the Euro sign, a blank and the
  // amount converted with the factor in the locale's number format (the
  // number left out when it rounds to zero); empty when the factor is not positive.
  QString euroText(double amount, float euroFactor) const;

 private:
  QLocale m_Locale;
  QString m_strSymbol;
  QString m_strCurrency;
  QString m_strDecimalSep;
  QString m_strThousandSep;
};

}  // namespace label
