#include "Caption.h"

#include <QLabel>

namespace label {

QString AccessibleCaption(const QString& caption, const QString& row) {
  QString name = caption;
  name.remove(QLatin1Char('&'));
  if (name.endsWith(QLatin1Char(':'))) name.chop(1);
  name = name.trimmed();
  if (row.isEmpty()) return name;
  return name + QStringLiteral(" (") + AccessibleCaption(row) + QLatin1Char(')');
}

QLabel* Caption(const QString& caption, QWidget* control, const QString& row) {
  auto* label = new QLabel(caption, control->parentWidget());
  label->setBuddy(control);
  control->setAccessibleName(AccessibleCaption(caption, row));
  return label;
}

}  // namespace label
