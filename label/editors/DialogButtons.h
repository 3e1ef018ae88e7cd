#pragma once
// The column of buttons at the right edge of the editors' dialogs: "OK"
// (the default button), "Abbrechen" and "Hilfe". The help file is not part of
// the program, so "Hilfe" is shown disabled.

class QDialog;
class QPushButton;
class QVBoxLayout;

namespace label {

// OK accepts and Abbrechen rejects the dialog; further buttons may be added
// to the column after them.
QVBoxLayout* DialogButtons(QDialog* dialog, bool hilfe = true);

}  // namespace label
