// autorun: shows a start-screen project in its window.

#include <cstdio>

#include <unistd.h>

#include <QApplication>

#include "QuentaApplication.h"

int main(int argc, char** argv) {
  // The program tries a control plug-in here before it loads it.
  if (argc == 3 && QByteArray(argv[1]) == "--probe-control") return autorun::probeControlPlugin(argc, argv);
  // A picture painted off screen, a check and the reference need no display.
  for (int i = 1; i < argc; ++i) {
    const QByteArray word(argv[i]);
    const bool offScreen = word == "--render" || word == "--check" || word == "--new" || word == "--reference";
    if (offScreen && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
      qputenv("QT_QPA_PLATFORM", "offscreen");
  }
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
  const autorun::CCommandLine options = autorun::CCommandLine::Parse(QApplication::arguments().mid(1));
  if (options.bHelp) {
    std::fputs(autorun::CCommandLine::Usage(), stdout);
    return 0;
  }
  if (!options.strError.isEmpty()) {
    std::fprintf(stderr, "autorun: %s\n%s", qPrintable(options.strError), autorun::CCommandLine::Usage());
    return 2;
  }
  return autorun::CQuentaApplication(options).Run();
}
