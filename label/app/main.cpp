// TavikSorvia: the label program (see kUsage).

#include <QApplication>
#include <QFileInfo>
#include <QTimer>
#include <cstdio>
#include <cstring>

#include "AccessibleNames.h"
#include "DocTemplate.h"
#include "MainFrm.h"
#include "MessageBoxSeam.h"
#include "PrinterSeam.h"
#include "QtGerman.h"
#include "Recovery.h"
#include "SplashScreen.h"
#include "TavikSorvia.h"
#include "TavikSorviaDoc.h"

using namespace label;

namespace {

const char* const kUsage =
    "Usage: TavikSorvia [--screenshot PNG] [STACK.et2]\n"
    "       TavikSorvia --print STACK.et2\n"
    "\n"
    "Opens the label program with the stack named (or a new stack). Without a\n"
    "stack, the stack saved last is opened again.\n"
    "\n"
    "  --screenshot PNG  save a picture of the main window once it has painted,\n"
    "                    then end; messages go to standard error\n"
    "  --print STACK     print the whole stack on the default printer without a\n"
    "                    window or a question, then end; problems go to\n"
    "                    standard error: status 1 when the stack could not be\n"
    "                    opened or printed (\"Kein Drucker gefunden!\" without a\n"
    "                    printer), 0 when it was printed\n"
    "  --help            show this text\n";

int usageError(const QString& what) {
  std::fprintf(stderr, "TavikSorvia: %s\n%s", qPrintable(what), kUsage);
  return 2;
}

// Names on the command line are taken from the folder the program was started in.
QString absolute(const QString& path) { return QFileInfo(path).absoluteFilePath(); }

}  // namespace

int main(int argc, char** argv) {
  // Printing shows no window: it needs no display.
  if (argc > 1 && std::strcmp(argv[1], "--print") == 0 && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication qapp(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tavik Sorvia"));
  QApplication::setApplicationDisplayName(QStringLiteral("Tavik Sorvia"));
  // Desktops match the window to its menu entry and icon by this name.
  QGuiApplication::setDesktopFileName(QStringLiteral("org.dorx.TavikSorvia"));
  InstallAccessibleNames();
  if (!InstallQtGerman(qapp)) std::fprintf(stderr, "TavikSorvia: Qt's German texts are not installed\n");
  QStringList args = QApplication::arguments().mid(1);
  if (args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"))) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  QString screenshot;
  if (!args.isEmpty() && args.first() == QLatin1String("--screenshot")) {
    if (args.size() < 2) return usageError("--screenshot needs the name of a PNG file");
    screenshot = absolute(args.at(1));
    args = args.mid(2);
  }
  const bool print = !args.isEmpty() && args.first() == QLatin1String("--print");
  if (print) {
    args.removeFirst();
    if (args.size() != 1) return usageError(QStringLiteral("--print needs one stack"));
  }
  if (!args.isEmpty() && args.first().startsWith(QLatin1Char('-')) && args.first() != QLatin1String("-"))
    return usageError(QStringLiteral("unknown option %1").arg(args.first()));
  if (args.size() > 1) return usageError(QStringLiteral("one stack at most"));
  const QString stack = args.isEmpty() ? QString() : absolute(args.first());
  if (print) {
    // The shell's print request: no window, no question; the messages go to
    // standard error and the program ends after the run.
    CTavikSorviaApp app;
    app.StartUp();
    const bool printed = PrintStackFile(app, stack);
    app.ExitInstance();
    return printed ? 0 : 1;
  }
  // A screenshot run must not wait for the user: its messages go to standard error.
  messages::MessageBoxSeam boxes;
  if (screenshot.isEmpty()) messages::install(&boxes);

  CSplashScreen splash;
  splash.start();

  CTavikSorviaApp app;
  app.StartUp();
  CSingleDocTemplate docTemplate(app);
  splash.setMainWindow(docTemplate.Frame());
  // A screenshot run answers no question: it leaves other programs' locks
  // and recovery copies alone.
  if (screenshot.isEmpty()) docTemplate.GuardStacks(CRecovery::DefaultFolder());
  docTemplate.InitInstance(stack);

  int result = 0;
  if (docTemplate.SessionEnded()) {
    // Ended while starting: the recovery copy is written.
  } else if (!screenshot.isEmpty()) {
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
