/*
 * Builds the editors' right-hand button column: OK as default, Abbrechen, and optionally a Hilfe
 * button that is disabled.
 */
#include "DialogButtons.h"

#include <QDialog>
#include <QPushButton>
#include <QVBoxLayout>

namespace label {

QVBoxLayout* DialogButtons(QDialog* dialog, bool hilfe) {
  auto* ok = new QPushButton(QStringLiteral("OK"), dialog);
  auto* abbrechen = new QPushButton(QStringLiteral("Abbrechen"), dialog);
  ok->setDefault(true);
  auto* column = new QVBoxLayout;
  column->addWidget(ok);
  column->addWidget(abbrechen);
  if (hilfe) {
    auto* button = new QPushButton(QStringLiteral("Hilfe"), dialog);
    button->setEnabled(false);
    column->addWidget(button);
  }
  // The stretch pushes the buttons up; the column is created without a parent and gets one when
  // the caller adds it to a layout.
  column->addStretch(1);
  QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
  QObject::connect(abbrechen, &QPushButton::clicked, dialog, &QDialog::reject);
  return column;
}

}  // namespace label
