#pragma once
// Captions of the dialogs' controls. A control carries its visible caption as
// its accessible name, so that screen readers and the keyboard find it.

#include <QString>

class QLabel;
class QWidget;

namespace label {

// The accessible name of a control: its caption without a trailing colon;
// with `row`, the row it stands in as well ("Anzahl (Breite)").
QString AccessibleCaption(const QString& caption, const QString& row = QString());

// Gives `control` the name `name`; the edit of a drop-down list that can be
// typed into gets it too.
void NameControl(QWidget* control, const QString& name);

// A label with the caption whose buddy is `control`; the control is named
// after it. A label that shows a value keeps the value as its name and is
// labelled by the caption, so that a screen reader reads both.
QLabel* Caption(const QString& caption, QWidget* control, const QString& row = QString());

}  // namespace label
