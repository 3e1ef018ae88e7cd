/*
 * Builds a dialog's right-hand button column and wires OK to accept and Abbrechen to reject.
 */
#include "DialogButtons.h"

#include <QDialog>
#include <QPushButton>
#include <QVBoxLayout>

#include "Hilfe.h"

namespace label {

QVBoxLayout* DialogButtons(QDialog* dialog, const QString& hilfeSeite, bool hilfeButton) {
  auto* ok = new QPushButton(QStringLiteral("OK"), dialog);
  auto* abbrechen = new QPushButton(QStringLiteral("Abbrechen"), dialog);
  ok->setDefault(true);
  auto* column = new QVBoxLayout;
  column->addWidget(ok);
  column->addWidget(abbrechen);
  // Without the button, the manual page stays reachable through the key that HelpKey binds.
  if (hilfeButton)
    column->addWidget(HelpButton(dialog, hilfeSeite));
  else
    HelpKey(dialog, hilfeSeite);
  // The stretch keeps the buttons at the top.
  column->addStretch(1);
  QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
  QObject::connect(abbrechen, &QPushButton::clicked, dialog, &QDialog::reject);
  return column;
}

}  // namespace label
