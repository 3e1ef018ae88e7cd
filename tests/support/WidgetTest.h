#pragma once
// Helpers for tests that drive real widgets on the offscreen platform.

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;
class QDialog;

namespace widgettest {

// Shows the widget, lets it paint and saves a picture of it; true on success.
bool grabToPng(QWidget* widget, const QString& path);

// Runs `handle` on the next modal dialog once it is shown (use it before the
// call that opens the dialog, which blocks until `handle` closes it).
void onNextModal(std::function<void(QDialog*)> handle);

// Clicks the button with the given caption in a dialog; false when there is none.
bool clickButton(QWidget* dialog, const QString& caption);

// What a screen reader hears of a widget: its accessible name and value.
QString spokenName(QWidget* widget);
QString spokenValue(QWidget* widget);

// The names of what labels the accessible object below `root` whose name is
// `name` (its labelled-by relation); empty when there is no such object.
QStringList labelsOf(QWidget* root, const QString& name);

}  // namespace widgettest
