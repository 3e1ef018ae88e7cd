#pragma once
// Taking over the entries of a dialog, with the platform's standard German
// validation texts. A rejected entry gets the focus with its text selected,
// and the action that took it over stops.

class QLineEdit;

namespace label {

// The whole number in `edit` within [min, max]: "Geben Sie bitte eine ganze
// Zahl ein." for anything else than a number, "Geben Sie bitte eine ganze
// Zahl zwischen %1 und %2 ein." for one out of range.
bool TakeInteger(QLineEdit* edit, int min, int max, int& value);

}  // namespace label
