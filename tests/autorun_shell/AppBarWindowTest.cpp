// Projects that run as app bars: the window docks to its edge, and on a real
// X server it is a dock window whose strut keeps other windows out.

#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QProcess>
#include <QThread>

#include "Browser.h"
#include "ShellFixture.h"

using namespace autorun;

namespace {

std::string appBarProject(const std::string& title, const std::string& keys) {
  return "[Main]\ntitle = " + title + "\nappbar = true\nwidth = 300\nheight = 40\n" + keys + "\n";
}

TEST_F(ShellTest, AnAppBarProjectDocksItsWindowAndAPageChangeUndocksIt) {
  const std::string path = container(
      "bar.zez", {{"bar.zeb", appBarProject("bar", "Position = top\nAppBar_AlwaysOnTop = true")},
                  {"plain.zeb", "[Main]\ntitle = bar\nwidth = 200\nheight = 100\n"}});
  ASSERT_TRUE(window.Start(path));
  ASSERT_TRUE(window.IsAppBar());
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  EXPECT_EQ(window.geometry(), QRect(0, 0, screen.width(), 40));
  EXPECT_TRUE(window.AppBar().Registered());
  EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  int width = 0, height = 0;
  window.Page()->GetSize(width, height);
  EXPECT_EQ(QSize(width, height), QSize(screen.width(), 40));

  // A second start with the title: the bar says so instead of coming forward.
  QCoreApplication::postEvent(&window, new CWindowEvent(WindowMessage::AlreadyRunning));
  settle();
  EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("bar is already running.")});

  window.PostChangePage("plain");
  settle();
  EXPECT_FALSE(window.IsAppBar());
  EXPECT_FALSE(window.AppBar().Registered());
  EXPECT_EQ(window.size(), QSize(200, 100));
}

TEST_F(ShellTest, AnAutoHidingBarStartsCollapsedAtItsEdge) {
  ASSERT_TRUE(window.Start(container("hide.zez", {{"hide.zeb", appBarProject("hide", "Position = left\nAppBar_AutoHide = true")}})));
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  EXPECT_TRUE(window.AppBar().AutoHide());
  EXPECT_TRUE(window.AppBar().Hidden());
  EXPECT_EQ(window.geometry(), QRect(0, 0, 2, screen.height()));
}

// The X server's view of a window: the output of xprop for some properties.
QString xprop(const QString& display, const QString& window, const QStringList& properties) {
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("DISPLAY"), display);
  process.setProcessEnvironment(environment);
  process.start(QStringLiteral("xprop"), QStringList{QStringLiteral("-id"), window} + properties);
  process.waitForFinished(10000);
  return QString::fromLocal8Bit(process.readAllStandardOutput());
}

bool xToolsInstalled() {
  return !QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty() &&
         !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty() &&
         !QStandardPaths::findExecutable(QStringLiteral("xprop")).isEmpty();
}

// A fresh X server of its own. It picks a free display itself and writes its
// number once it answers, so that runs beside other X servers on the machine
// cannot meet.
class XServer {
 public:
  XServer() {
    m_server.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                            QStringLiteral("0"), QStringLiteral("1024x768x24"),
                                            QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    m_server.waitForStarted();
    QByteArray number;
    while (!number.contains('\n') && m_server.waitForReadyRead(20000)) number += m_server.readAllStandardOutput();
    if (number.contains('\n')) display = QStringLiteral(":%1").arg(QString::fromLatin1(number).trimmed());
    environment.insert(QStringLiteral("DISPLAY"), display);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  }
  ~XServer() {
    m_server.kill();
    m_server.waitForFinished();
  }
  // The X windows of that title.
  QStringList Windows(const QString& title) const {
    QProcess search;
    search.setProcessEnvironment(environment);
    search.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--name"), title});
    search.waitForFinished(5000);
    return QString::fromLocal8Bit(search.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  }

  QString display;  // empty when the server did not start
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();

 private:
  QProcess m_server;
};

// Runs the program on the project on a fresh X server and answers what xprop
// says about the window and the properties, once the wanted text shows or
// after 20 seconds; empty when no window of that title appeared.
QString propertiesOnX(const std::string& project, const QString& title, const QString& wanted) {
  // On a machine busy with other X servers the program now and then cannot
  // connect to the new one and ends at once: a new server is tried.
  for (int attempt = 0; attempt < 3; ++attempt) {
    XServer x;
    if (x.display.isEmpty()) continue;
    QProcess program;
    program.setProcessEnvironment(x.environment);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QStringLiteral(AUTORUN_PROGRAM), {QString::fromStdString(project)});
    program.waitForStarted();
    // A change of window flags gives the window a new X window: each try
    // looks the windows of that title up again.
    QString properties;
    for (int tries = 0; tries < 100 && !properties.contains(wanted); ++tries) {
      QThread::msleep(200);
      if (program.state() == QProcess::NotRunning) break;
      for (const QString& window : x.Windows(title)) {
        const QString answer = xprop(x.display, window.trimmed(),
                                     {QStringLiteral("_NET_WM_WINDOW_TYPE"), QStringLiteral("_NET_WM_STRUT_PARTIAL")});
        if (answer.isEmpty()) continue;
        properties = answer;
        if (answer.contains(wanted)) break;
      }
    }
    const bool ended = program.state() == QProcess::NotRunning;
    program.kill();
    program.waitForFinished();
    if (!properties.isEmpty() || !ended) return properties;
  }
  return {};
}

TEST_F(ShellTest, OnAnXServerTheBarIsADockWithAStrutOnItsEdge) {
  if (!xToolsInstalled()) GTEST_SKIP() << "Xvfb, xdotool and xprop are installed by scripts/install-deps";
  const QString properties = propertiesOnX(
      container("dock.zez", {{"dock.zeb", appBarProject("x11 dock bar", "Position = bottom\nAppBar_AlwaysOnTop = true")}}),
      QStringLiteral("x11 dock bar"), QStringLiteral("_NET_WM_STRUT_PARTIAL(CARDINAL)"));
  ASSERT_FALSE(properties.isEmpty());
  EXPECT_TRUE(properties.contains(QStringLiteral("_NET_WM_WINDOW_TYPE_DOCK"))) << properties.toStdString();
  // Bottom: 40 pixels across the whole width of the screen.
  EXPECT_TRUE(properties.contains(QStringLiteral("_NET_WM_STRUT_PARTIAL(CARDINAL) = 0, 0, 0, 40, 0, 0, 0, 0, 0, 0, 0, 1023")))
      << properties.toStdString();
}

TEST_F(ShellTest, OnAnXServerAPageAfterTheBarIsAnOrdinaryWindowAgain) {
  if (!xToolsInstalled()) GTEST_SKIP() << "Xvfb, xdotool and xprop are installed by scripts/install-deps";
  const std::string bar = appBarProject("x11 undock", "Position = top\nAppBar_AlwaysOnTop = true\nnumScripts = 1") +
                          scriptText(1, "OnLoad", {command("ChangePage", "plain")});
  const QString properties = propertiesOnX(
      container("undock.zez", {{"undock.zeb", bar}, {"plain.zeb", "[Main]\ntitle = x11 undock\nwidth = 200\nheight = 100\n"}}),
      QStringLiteral("x11 undock"), QStringLiteral("_NET_WM_WINDOW_TYPE_NORMAL"));
  ASSERT_FALSE(properties.isEmpty());
  EXPECT_FALSE(properties.contains(QStringLiteral("_NET_WM_WINDOW_TYPE_DOCK"))) << properties.toStdString();
  EXPECT_TRUE(properties.contains(QStringLiteral("_NET_WM_STRUT_PARTIAL:  not found"))) << properties.toStdString();
}

// An auto-hiding bar names itself on the root window for its edge; once the
// program has ended, whatever ended it, the name is gone.
TEST_F(ShellTest, OnAnXServerAnAutoHidingBarsNameLeavesTheRootWindowWithIt) {
  if (!xToolsInstalled()) GTEST_SKIP() << "Xvfb, xdotool and xprop are installed by scripts/install-deps";
  const std::string project = container(
      "hiding.zez", {{"hiding.zeb", appBarProject("x11 hiding", "Position = bottom\nAppBar_AutoHide = true")}});
  const QString property = QStringLiteral("_AUTORUN_AUTOHIDE_BAR_3");
  const auto rootHas = [&property](const XServer& x) {
    return xprop(x.display, QStringLiteral("-root"), {property}).contains(QStringLiteral("window id"));
  };
  // The other autorun windows' way to close it: WM_CLOSE on the message bus,
  // in a temporary folder of the test's own.
  const auto closeThroughTheBus = [](const QString& temporary) {
    const QDir bus(temporary + QStringLiteral("/autorun-bus-%1").arg(getuid()));
    for (const QString& name : bus.entryList(QDir::System)) {
      QLocalSocket socket;
      socket.connectToServer(bus.filePath(name));
      if (!socket.waitForConnected(2000)) continue;
      socket.write("16 0 0\n");
      socket.waitForBytesWritten(2000);
      socket.disconnectFromServer();
    }
  };
  const QString temporary = QString::fromStdString(folder.file("tmp"));
  ASSERT_TRUE(QDir().mkpath(temporary));
  for (const bool closed : {true, false}) {
    SCOPED_TRACE(closed ? "closed" : "killed");
    XServer x;
    ASSERT_FALSE(x.display.isEmpty());
    QProcess program;
    QProcessEnvironment environment = x.environment;
    environment.insert(QStringLiteral("TMPDIR"), temporary);
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(AUTORUN_PROGRAM), {QString::fromStdString(project)});
    ASSERT_TRUE(program.waitForStarted());
    for (int tries = 0; tries < 100 && !rootHas(x); ++tries) QThread::msleep(200);
    ASSERT_TRUE(rootHas(x));
    if (closed) {
      closeThroughTheBus(temporary);
      EXPECT_TRUE(program.waitForFinished(20000));
      EXPECT_EQ(program.exitCode(), 0);
      EXPECT_FALSE(rootHas(x));
    } else {
      // A bar killed outright cannot take its name away: the next bar on the
      // edge sees that the window named is gone, and auto-hides there itself.
      program.kill();
      program.waitForFinished();
      QProcess next;
      next.setProcessEnvironment(environment);
      next.start(QStringLiteral(AUTORUN_PROGRAM), {QString::fromStdString(project)});
      ASSERT_TRUE(next.waitForStarted());
      QString named;
      for (int tries = 0; tries < 100; ++tries) {
        QThread::msleep(200);
        const QStringList windows = x.Windows(QStringLiteral("x11 hiding"));
        named = xprop(x.display, QStringLiteral("-root"), {property});
        if (!windows.isEmpty() && named.contains(QString::number(windows.first().trimmed().toULong(), 16))) break;
      }
      EXPECT_TRUE(named.contains(QStringLiteral("window id"))) << named.toStdString();
      closeThroughTheBus(temporary);
      EXPECT_TRUE(next.waitForFinished(20000));
      EXPECT_FALSE(rootHas(x));
    }
  }
}

}  // namespace
