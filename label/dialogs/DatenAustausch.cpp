#include "DatenAustausch.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include "MessageSeam.h"
#include "Units.h"

namespace label {

namespace {

bool fail(QLineEdit* edit, const QString& text) {
  messages::inform(text);
  edit->setFocus(Qt::OtherFocusReason);
  edit->selectAll();
  return false;
}

}  // namespace

bool ReadInteger(QLineEdit* edit, int& value) {
  static const QRegularExpression integer(QStringLiteral("^\\s*[+-]?[0-9]+\\s*$"));
  const QString text = edit->text();
  if (!integer.match(text).hasMatch())
    return fail(edit, QStringLiteral("Geben Sie bitte eine ganze Zahl ein."));
  value = parseInteger(text);
  return true;
}

bool ReadInteger(QLineEdit* edit, int& value, int lower, int upper) {
  int typed = 0;
  if (!ReadInteger(edit, typed)) return false;
  if (typed < lower || typed > upper)
    return fail(
        edit,
        QStringLiteral("Geben Sie bitte eine ganze Zahl zwischen %1 und %2 ein.").arg(lower).arg(upper));
  value = typed;
  return true;
}

bool ReadNumber(QLineEdit* edit, float& value) {
  static const QRegularExpression number(
      QStringLiteral("^\\s*[+-]?([0-9]+[.,]?[0-9]*|[.,][0-9]+)([eE][+-]?[0-9]+)?\\s*$"));
  QString text = edit->text();
  if (!number.match(text).hasMatch()) return fail(edit, QStringLiteral("Geben Sie bitte eine Zahl ein."));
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

void AcceptDigitsOnly(QLineEdit* edit) {
  edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
}

}  // namespace label
