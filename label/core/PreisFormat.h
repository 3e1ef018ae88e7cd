#pragma once
// The price rules of the label fields. A DM field always shows "DM" and a
// Euro field "€", with German separators ("1.234,50 DM", "€ 6,39"), whatever
// the locale the program runs in: the labels are priced in those currencies,
// not in the currency of the user's locale today.

#include <QString>
#include <optional>

namespace label {

class CPreisFormat {
 public:
  // German separators: decimal ',' and thousands '.'.
  CPreisFormat() = default;
  CPreisFormat(QChar decimalSep, QChar thousandSep) : m_cDecimalSep(decimalSep), m_cThousandSep(thousandSep) {}

  // "DM " (the currency symbol and one blank), the text of a zero price.
  QString currency() const { return QStringLiteral("DM "); }
  QChar decimalSep() const { return m_cDecimalSep; }
  QChar thousandSep() const { return m_cThousandSep; }

  // The amount a typed DM price stands for, or nothing when the text is not a
  // price. Blanks and "DM" are ignored; a price is an optional sign, digits
  // (grouped by thousands separators or not) and optionally the decimal
  // separator with digits or "-" ("5,-" is 5). Without a decimal separator a
  // point that does not group thousands ("1.5") is taken as one. Nothing but
  // blanks and "DM" is a zero price.
  std::optional<double> amount(const QString& text) const;
  // The normalised text of a DM field: the amount rounded to cents with the
  // currency ("-1.234,50 DM"), "DM " alone when it rounds to zero, or the
  // text as typed when it is not a price.
  QString formatPreis(const QString& text) const;
  // The text of the Euro field for a DM amount: the Euro sign, a blank and
  // the amount converted with the factor (the number left out when it rounds
  // to zero); empty when the factor is not positive.
  QString euroText(double amount, float euroFactor) const;

 private:
  // A rounded amount with two decimals and grouped thousands.
  QString number(double value) const;

  QChar m_cDecimalSep = QLatin1Char(',');
  QChar m_cThousandSep = QLatin1Char('.');
};

}  // namespace label
