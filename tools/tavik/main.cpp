// tavik: the label program's command-line companion, for users who script
// their labels.

#include <QGuiApplication>
#include <iostream>

#include "TavikCommand.h"

int main(int argc, char** argv) {
  // Printing and rendering need fonts, but tavik never shows a window: it
  // runs without a display unless told otherwise.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  return label::runTavik(app.arguments().mid(1), std::cout, std::cerr);
}
