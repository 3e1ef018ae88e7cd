#pragma once
// A fresh X server of a test's own (Xvfb), optionally with a window manager,
// and what the server says about its windows (xprop, xdotool).

#include <string>

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QThread>

namespace autorun {

inline const QString kRoot = QStringLiteral("-root");

// The X server's view of a window (an id, or kRoot): the output of xprop for
// some properties; empty when xprop could not connect.
inline QString xprop(const QString& display, const QString& window, const QStringList& properties) {
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("DISPLAY"), display);
  process.setProcessEnvironment(environment);
  const QStringList which = window == kRoot ? QStringList{kRoot} : QStringList{QStringLiteral("-id"), window};
  process.start(QStringLiteral("xprop"), which + properties);
  process.waitForFinished(10000);
  return QString::fromLocal8Bit(process.readAllStandardOutput());
}

inline bool installed(const QString& program) { return !QStandardPaths::findExecutable(program).isEmpty(); }

inline bool xToolsInstalled() {
  return installed(QStringLiteral("Xvfb")) && installed(QStringLiteral("xdotool")) && installed(QStringLiteral("xprop"));
}

// The server picks a free display itself and writes its number once it
// listens, so that runs beside other X servers on the machine cannot meet;
// the constructor returns once the display answers, with the window manager
// (when asked for) in charge. The server does not reset when its last client
// leaves: a reset refuses the clients that connect meanwhile, and each xprop
// or xdotool is a client that comes and goes.
class XServer {
 public:
  explicit XServer(const QString& windowManager = {}) {
    m_server.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                            QStringLiteral("0"), QStringLiteral("1024x768x24"),
                                            QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                                            QStringLiteral("-noreset")});
    m_server.waitForStarted();
    QByteArray number;
    while (!number.contains('\n') && m_server.waitForReadyRead(20000)) number += m_server.readAllStandardOutput();
    if (!number.contains('\n')) return;
    const QString candidate = QStringLiteral(":%1").arg(QString::fromLatin1(number).trimmed());
    if (!Answers(candidate, QStringLiteral("WM_NAME"), false)) return;
    environment.insert(QStringLiteral("DISPLAY"), candidate);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    if (!windowManager.isEmpty()) {
      m_manager.setProcessEnvironment(environment);
      m_manager.start(windowManager, {});
      // A window manager announces itself on the root window.
      if (!m_manager.waitForStarted() || !Answers(candidate, QStringLiteral("_NET_SUPPORTING_WM_CHECK"), true)) return;
    }
    display = candidate;
  }
  ~XServer() {
    for (QProcess* process : {&m_manager, &m_server}) {
      process->kill();
      process->waitForFinished();
    }
  }
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  // The X windows of that title.
  QStringList Windows(const QString& title) const {
    QProcess search;
    search.setProcessEnvironment(environment);
    search.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--name"), title});
    search.waitForFinished(5000);
    return QString::fromLocal8Bit(search.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  }

  QString display;  // empty when the server (or its window manager) did not start
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();

 private:
  // True once xprop reads the root window (for up to 20 seconds); when the
  // property must be there, once the root window has it.
  static bool Answers(const QString& display, const QString& property, bool mustBeThere) {
    for (int tries = 0; tries < 100; ++tries) {
      const QString answer = xprop(display, kRoot, {property});
      if (answer.startsWith(property + QLatin1Char('(')) || (!mustBeThere && !answer.isEmpty())) return true;
      QThread::msleep(200);
    }
    return false;
  }

  QProcess m_server;
  QProcess m_manager;
};

// Runs the program on the project on a fresh X server (with the window
// manager, when one is named) and answers what xprop says about the window's
// properties, once the wanted text shows or after 20 seconds; empty when no
// window of that title appeared.
inline QString propertiesOnX(const std::string& project, const QString& title, const QStringList& properties,
                             const QString& wanted, const QString& windowManager = {}) {
  XServer x(windowManager);
  if (x.display.isEmpty()) return {};
  QProcess program;
  program.setProcessEnvironment(x.environment);
  program.setProcessChannelMode(QProcess::ForwardedChannels);
  program.start(QStringLiteral(AUTORUN_PROGRAM), {QString::fromStdString(project)});
  program.waitForStarted();
  // A change of window flags gives the window a new X window: each try looks
  // the windows of that title up again.
  QString answers;
  for (int tries = 0; tries < 100 && !answers.contains(wanted) && program.state() == QProcess::Running; ++tries) {
    QThread::msleep(200);
    for (const QString& window : x.Windows(title)) {
      const QString answer = xprop(x.display, window.trimmed(), properties);
      if (answer.isEmpty()) continue;
      answers = answer;
      if (answer.contains(wanted)) break;
    }
  }
  program.kill();
  program.waitForFinished();
  return answers;
}

}  // namespace autorun
