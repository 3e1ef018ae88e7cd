/*
 * Checks text typed into dialog edits and property bars as whole numbers, decimal numbers or text
 * of bounded length. The dialog readers write the value only when it passes; otherwise fail shows
 * the message, focuses the edit and selects its text for retyping. The property-bar checks take a
 * plain string and return an empty optional after the message instead.
 */
#include "DatenAustausch.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <cmath>

#include "MessageSeam.h"
#include "Units.h"

namespace label {

namespace {

// The messages of a value that does not pass, the same in every dialog and bar.
QString notAWholeNumber() { return QStringLiteral("Geben Sie bitte eine ganze Zahl ein."); }
QString notANumber() { return QStringLiteral("Geben Sie bitte eine Zahl ein."); }
QString wholeNumberOutside(int lower, int upper) {
  return QStringLiteral("Geben Sie bitte eine ganze Zahl zwischen %1 und %2 ein.").arg(lower).arg(upper);
}

// Returns false so that each reader can return its result directly.
bool fail(QLineEdit* edit, const QString& text) {
  messages::inform(text);
  edit->setFocus(Qt::OtherFocusReason);
  edit->selectAll();
  return false;
}

}  // namespace

bool ReadInteger(QLineEdit* edit, int& value) {
  // Only an optional sign and ASCII digits with blanks around pass, so "+12 " is accepted while
  // "1.5" or an empty text fails before parseInteger is reached.
  static const QRegularExpression integer(QStringLiteral("^\\s*[+-]?[0-9]+\\s*$"));
  const QString text = edit->text();
  if (!integer.match(text).hasMatch())
    return fail(edit, notAWholeNumber());
  value = parseInteger(text);
  return true;
}

// The format is checked before the range, so "abc" gives the whole-number message and "200" with
// upper 100 the range message; value stays untouched on either failure.
bool ReadInteger(QLineEdit* edit, int& value, int lower, int upper) {
  int typed = 0;
  if (!ReadInteger(edit, typed)) return false;
  if (typed < lower || typed > upper)
    return fail(edit, wholeNumberOutside(lower, upper));
  value = typed;
  return true;
}

bool ReadNumber(QLineEdit* edit, float& value) {
  static const QRegularExpression number(
      QStringLiteral("^\\s*[+-]?([0-9]+[.,]?[0-9]*|[.,][0-9]+)([eE][+-]?[0-9]+)?\\s*$"));
  QString text = edit->text();
  if (!number.match(text).hasMatch()) return fail(edit, notANumber());
  // The German comma becomes a point before parsing, so "1,5" is read as 1.5; the pattern also
  // lets through "5." and ",5".
  value = static_cast<float>(parseDecimal(text.replace(QLatin1Char(','), QLatin1Char('.'))));
  return true;
}

bool ReadText(QLineEdit* edit, QString& value, int maxChars) {
  const QString text = edit->text();
  if (text.size() > maxChars)
    return fail(edit, QStringLiteral("Geben Sie bitte nicht mehr als %1 Zeichen ein.").arg(maxChars));
  value = text;
  return true;
}

std::optional<int> CheckTypedInteger(const QString& text, int lower, int upper) {
  const std::optional<double> number = parseTypedNumber(text);
  // A fractional value such as 2.5 fails as not whole; the range is compared on the double before
  // the conversion to int.
  if (!number || *number != std::trunc(*number)) {
    messages::inform(notAWholeNumber());
    return std::nullopt;
  }
  if (*number < lower || *number > upper) {
    messages::inform(wholeNumberOutside(lower, upper));
    return std::nullopt;
  }
  return int(*number);
}

std::optional<double> CheckTypedLength(const QString& text, double upper) {
  const std::optional<double> number = parseTypedNumber(text);
  if (!number) {
    messages::inform(notANumber());
    return std::nullopt;
  }
  if (*number < 0 || *number > upper) {
    messages::inform(QStringLiteral("Geben Sie bitte eine Zahl zwischen 0 und %1 ein.").arg(formatGeneral4(upper)));
    return std::nullopt;
  }
  return number;
}

void AcceptDigitsOnly(QLineEdit* edit) {
  edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
}

}  // namespace label
