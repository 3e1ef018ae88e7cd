/*
 * Builds the labels that caption the dialogs' controls and copies each caption, cleaned of
 * mnemonic and colon, into the control's accessible name.
 */
#include "Caption.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace label {

QString AccessibleCaption(const QString& caption, const QString& row) {
  QString name = caption;
  name.remove(QLatin1Char('&'));
  // The colon is checked before trimming, so a caption ending in ": " keeps its colon.
  if (name.endsWith(QLatin1Char(':'))) name.chop(1);
  name = name.trimmed();
  if (row.isEmpty()) return name;
  // The row is cleaned the same way and appended in parentheses: "&Anzahl:" with row "Breite:"
  // gives "Anzahl (Breite)".
  return name + QStringLiteral(" (") + AccessibleCaption(row) + QLatin1Char(')');
}

void NameControl(QWidget* control, const QString& name) {
  control->setAccessibleName(name);
  if (auto* list = qobject_cast<QComboBox*>(control); list && list->lineEdit())
    list->lineEdit()->setAccessibleName(name);
}

QLabel* Caption(const QString& caption, QWidget* control, const QString& row) {
  auto* label = new QLabel(caption, control->parentWidget());
  label->setBuddy(control);
  if (!qobject_cast<QLabel*>(control)) NameControl(control, AccessibleCaption(caption, row));
  return label;
}

}  // namespace label
