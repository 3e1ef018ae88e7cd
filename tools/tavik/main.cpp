// tavik: the label program's command-line companion, for users who script
// their labels.

#include <QCoreApplication>
#include <QGuiApplication>
#include <iostream>
#include <memory>
#include <string_view>

#include "TavikCommand.h"

int main(int argc, char** argv) {
  // Printing and rendering need fonts, but tavik never shows a window: they
  // run without a display unless told otherwise. The other commands need
  // neither.
  const bool draws =
      argc > 1 && (std::string_view(argv[1]) == "print" || std::string_view(argv[1]) == "render");
  std::unique_ptr<QCoreApplication> app;
  if (draws) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    app = std::make_unique<QGuiApplication>(argc, argv);
  } else {
    app = std::make_unique<QCoreApplication>(argc, argv);
  }
  return label::runTavik(QCoreApplication::arguments().mid(1), std::cout, std::cerr);
}
