// TavikSorvia: the label program.
//
//   TavikSorvia [STACK]                  opens the stack (or a new one)
//   TavikSorvia --screenshot PNG [STACK]  the same, then saves a picture of
//                                         the main window and ends
//   TavikSorvia --print STACK             prints the stack ("Drucken") without
//                                         showing the main window and ends

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
#include <QTranslator>
#include <cstdio>

#include "DocTemplate.h"
#include "MainFrm.h"
#include "MessageBoxSeam.h"
#include "SplashScreen.h"
#include "TavikSorvia.h"
#include "Text.h"

using namespace label;

int main(int argc, char** argv) {
  QApplication qapp(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tavik Sorvia"));
  QApplication::setApplicationDisplayName(QStringLiteral("Tavik Sorvia"));
  QStringList args = QApplication::arguments().mid(1);
  QString screenshot;
  if (!args.isEmpty() && args.first() == QLatin1String("--screenshot")) {
    if (args.size() < 2) {
      std::fprintf(stderr, "usage: TavikSorvia [--screenshot PNG] [STACK]\n");
      return 2;
    }
    screenshot = args.at(1);
    args = args.mid(2);
  }
  const bool print = !args.isEmpty() && args.first() == QLatin1String("--print");
  if (print) {
    if (args.size() != 2) {
      std::fprintf(stderr, "usage: TavikSorvia --print STACK\n");
      return 2;
    }
    args.removeFirst();
  }
  const QString stack = args.isEmpty() ? QString() : args.first();
  // A screenshot run must not wait for the user: its messages go to standard error.
  messages::MessageBoxSeam boxes;
  if (screenshot.isEmpty()) messages::install(&boxes);

  // The platform's own dialogs (printer setup, colours, files) speak German too.
  QTranslator qtTexts;
  if (qtTexts.load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                   QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(&qtTexts);

  CSplashScreen splash;
  if (!print) splash.start();

  CTavikSorviaApp app;
  app.StartUp();
  // File dialogs and relative names start in the save folder.
  if (!app.m_strSavePath.empty()) QDir::setCurrent(toQString(app.m_strSavePath));
  CSingleDocTemplate docTemplate(app);
  if (print) {
    // The shell's print request: no window; the program ends after the run.
    const bool printed = docTemplate.PrintDocumentFile(stack);
    app.ExitInstance();
    messages::install(nullptr);
    return printed ? 0 : 1;
  }
  splash.setMainWindow(docTemplate.Frame());
  if (!docTemplate.InitInstance(stack)) {
    app.ExitInstance();
    return 1;
  }

  int result = 0;
  if (!screenshot.isEmpty()) {
    // Once the window has painted: its picture, then the normal exit.
    QTimer::singleShot(0, [&] {
      splash.close();
      QApplication::processEvents();
      if (!docTemplate.Frame()->grab().save(screenshot, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(screenshot));
        result = 1;
      }
      QApplication::quit();
    });
    QApplication::exec();
  } else {
    QObject::connect(&qapp, &QApplication::lastWindowClosed, &qapp, &QApplication::quit);
    result = QApplication::exec();
  }
  docTemplate.ExitInstance();
  messages::install(nullptr);
  return result;
}
