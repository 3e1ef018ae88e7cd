// tavik: the label program's command-line companion, for users who script
// their labels.

#include <QCoreApplication>
#include <iostream>

#include "TavikCommand.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  return label::runTavik(app.arguments().mid(1), std::cout, std::cerr);
}
