#pragma once
// Reading typed values back from a dialog's edits, as the dialog data
// exchange of the platform did, with its standard German texts. A value that
// does not pass gives its message, the edit gets the focus with its text
// selected, and the member keeps its value.

#include <QString>

class QLineEdit;

namespace label {

// "Geben Sie bitte eine ganze Zahl ein." for a text that is not a whole
// number (blanks around it are allowed).
bool ReadInteger(QLineEdit* edit, int& value);
// The same, then "Geben Sie bitte eine ganze Zahl zwischen %1 und %2 ein."
// for a number outside lower ... upper.
bool ReadInteger(QLineEdit* edit, int& value, int lower, int upper);
// "Geben Sie bitte eine Zahl ein." for a text that is not a decimal number
// ("." or the German "," as the decimal point).
bool ReadNumber(QLineEdit* edit, float& value);
// "Geben Sie bitte nicht mehr als %1 Zeichen ein." for a longer text.
bool ReadText(QLineEdit* edit, QString& value, int maxChars);

// An edit that takes digits only, as the number fields of the paper-format
// editor and the field dialogs do.
void AcceptDigitsOnly(QLineEdit* edit);

}  // namespace label
