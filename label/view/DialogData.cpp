/*
 * Checks that a line edit holds a whole number within given bounds; on failure it warns, puts the
 * focus into the field with its text selected and returns false, leaving the output unchanged.
 */
#include "DialogData.h"

#include <QLineEdit>
#include <QRegularExpression>

#include "MessageSeam.h"

namespace label {

namespace {

void reject(QLineEdit* edit, const QString& text) {
  messages::inform(text, messages::Icon::Warning);
  edit->setFocus();
  edit->selectAll();
}

}  // namespace

bool TakeInteger(QLineEdit* edit, int min, int max, int& value) {
  // Only an optional sign and digits, with blanks around them, pass; "1.5", "1e3" and an empty
  // field are refused before any conversion.
  static const QRegularExpression whole(QStringLiteral("^\\s*[-+]?\\d+\\s*$"));
  const QString text = edit->text();
  if (!whole.match(text).hasMatch()) {
    reject(edit, QStringLiteral("Geben Sie bitte eine ganze Zahl ein."));
    return false;
  }
  bool ok = false;
  const qlonglong number = text.trimmed().toLongLong(&ok);
  // Digits beyond any whole number the field holds are out of range too.
  if (!ok || number < min || number > max) {
    reject(edit, QStringLiteral("Geben Sie bitte eine ganze Zahl zwischen %1 und %2 ein.").arg(min).arg(max));
    return false;
  }
  value = int(number);
  return true;
}

}  // namespace label
