#pragma once
// The column of buttons at the right edge of the dialogs: "OK"
// (the default button), "Abbrechen" and "Hilfe", which opens the dialog's
// page of the manual (as F1 does).

#include <QString>

class QDialog;
class QPushButton;
class QVBoxLayout;

namespace label {

// OK accepts and Abbrechen rejects the dialog; further buttons may be added
// to the column after them. `hilfeSeite` is the dialog's page of the manual
// ("papierformat-bearbeiten.html"); without the "Hilfe" button F1 still opens it.
QVBoxLayout* DialogButtons(QDialog* dialog, const QString& hilfeSeite, bool hilfeButton = true);

}  // namespace label
