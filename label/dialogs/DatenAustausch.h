#pragma once
// Reading typed values back from a dialog's edits, as the dialog data
// exchange of the platform did, with its standard German texts. A value that
// does not pass gives its message, the edit gets the focus with its text
// selected, and the member keeps its value.

#include <QString>
#include <optional>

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

// Values typed into the property bars: blanks around them, '.' or ',' as the
// decimal point and an optional "mm" (see parseTypedNumber). Each gives the
// same messages as the dialogs and nothing when the value does not pass.
// A whole number within lower ... upper.
std::optional<int> CheckTypedInteger(const QString& text, int lower, int upper);
// A number within 0 ... upper (the message shows `upper` with four significant digits).
std::optional<double> CheckTypedLength(const QString& text, double upper);

// An edit that takes digits only, as the number fields of the paper-format
// editor and the field dialogs do.
void AcceptDigitsOnly(QLineEdit* edit);

}  // namespace label
