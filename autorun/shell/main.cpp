// autorun: shows a start-screen project in its window.

#include <cstdio>

#include <unistd.h>

#include <QApplication>

#include "DesktopServices.h"
#include "QuentaApplication.h"

int main(int argc, char** argv) {
  // The program tries a control plug-in, and registers a control library,
  // in a process of its own: here.
  if (argc == 3 && QByteArray(argv[1]) == "--probe-control") return autorun::probeControlPlugin(argc, argv);
  if (argc == 3 &&
      (QByteArray(argv[1]) == "--register-control" || QByteArray(argv[1]) == "--unregister-control"))
    return autorun::CDesktopServices::CallRegistrationHere(QString::fromLocal8Bit(argv[2]),
                                                           QByteArray(argv[1]) == "--unregister-control");
  // The command line is read before anything needs a display.
  QStringList words;
  for (int i = 1; i < argc; ++i) words << QString::fromLocal8Bit(argv[i]);
  const autorun::CCommandLine options = autorun::CCommandLine::Parse(words);
  if (options.bHelp) {
    std::fputs(autorun::CCommandLine::Usage(), stdout);
    return 0;
  }
  if (options.bVersion) {
    std::puts("autorun " AUTORUN_VERSION);
    return 0;
  }
  if (!options.strError.isEmpty()) {
    std::fprintf(stderr, "autorun: %s\n%s", qPrintable(options.strError), autorun::CCommandLine::Usage());
    return 2;
  }
  // A picture painted off screen, a check, a new project and the reference need no display.
  const bool offScreen = !options.strRender.isEmpty() || !options.strCheck.isEmpty() || !options.strNew.isEmpty() ||
                         options.bReference;
  if (offScreen && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  // The web browser control's renderer refuses to start sandboxed as root.
  if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX")) {
    std::fputs("autorun: running as root, so the web browser control runs without its sandbox\n", stderr);
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  }
  // Qt WebEngine shares its OpenGL context with the windows.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("autorun"));
  // Desktops match the window to its desktop entry and icon by this name.
  QGuiApplication::setDesktopFileName(QStringLiteral("org.dorx.autorun"));
  QApplication::setQuitOnLastWindowClosed(false);
  return autorun::CQuentaApplication(options).Run();
}
