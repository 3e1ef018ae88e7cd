// Projects that run as app bars: the window docks to its edge, and on a real
// X server it is a dock window whose strut keeps other windows out.

#include <QDir>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QProcess>
#include <QThread>

#include "Browser.h"
#include "ShellFixture.h"
#include "XServer.h"

using namespace autorun;

namespace {

const QStringList kBarProperties{QStringLiteral("_NET_WM_WINDOW_TYPE"), QStringLiteral("_NET_WM_STRUT_PARTIAL")};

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
  EXPECT_EQ(messages.shown().back().caption, QStringLiteral("bar"));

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

TEST_F(ShellTest, OnAnXServerTheBarIsADockWithAStrutOnItsEdge) {
  if (!xToolsInstalled()) GTEST_SKIP() << "Xvfb, xdotool and xprop are installed by scripts/install-deps";
  const QString properties = propertiesOnX(
      container("dock.zez", {{"dock.zeb", appBarProject("x11 dock bar", "Position = bottom\nAppBar_AlwaysOnTop = true")}}),
      QStringLiteral("x11 dock bar"), kBarProperties, QStringLiteral("_NET_WM_STRUT_PARTIAL(CARDINAL)"));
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
      QStringLiteral("x11 undock"), kBarProperties, QStringLiteral("_NET_WM_WINDOW_TYPE_NORMAL"));
  ASSERT_FALSE(properties.isEmpty());
  EXPECT_FALSE(properties.contains(QStringLiteral("_NET_WM_WINDOW_TYPE_DOCK"))) << properties.toStdString();
  EXPECT_TRUE(properties.contains(QStringLiteral("_NET_WM_STRUT_PARTIAL:  not found"))) << properties.toStdString();
}

// A bar that comes second takes what the first one left of the screen: a
// top bar after a left bar starts where the left one ends.
TEST_F(ShellTest, OnAnXServerABarOnASecondEdgeKeepsOutOfTheFirstBarsStrip) {
  if (!xToolsInstalled()) GTEST_SKIP() << "Xvfb, xdotool and xprop are installed by scripts/install-deps";
  XServer x;
  ASSERT_FALSE(x.display.isEmpty());
  const auto start = [&](QProcess& program, const std::string& project) {
    program.setProcessEnvironment(x.environment);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QStringLiteral(AUTORUN_PROGRAM), {QString::fromStdString(project)});
    return program.waitForStarted();
  };
  // The strut of the window of that title, once it has one (20 seconds at most).
  const auto strutOf = [&x](const QString& title) {
    for (int tries = 0; tries < 100; ++tries) {
      for (const QString& window : x.Windows(title)) {
        const QString answer = xprop(x.display, window.trimmed(), {QStringLiteral("_NET_WM_STRUT_PARTIAL")});
        if (answer.contains(QStringLiteral("(CARDINAL)"))) return answer.trimmed();
      }
      QThread::msleep(200);
    }
    return QString();
  };
  // 100 pixels wide on the left, 40 high at the top.
  const auto bar = [](const std::string& title, const std::string& position) {
    return "[Main]\ntitle = " + title + "\nappbar = true\nwidth = 100\nheight = 40\nPosition = " + position +
           "\nAppBar_AlwaysOnTop = true\n";
  };
  QProcess left, top;
  ASSERT_TRUE(start(left, container("left.zez", {{"left.zeb", bar("x11 left bar", "left")}})));
  EXPECT_EQ(strutOf(QStringLiteral("x11 left bar")),
            QStringLiteral("_NET_WM_STRUT_PARTIAL(CARDINAL) = 100, 0, 0, 0, 0, 767, 0, 0, 0, 0, 0, 0"));
  ASSERT_TRUE(start(top, container("top.zez", {{"top.zeb", bar("x11 top bar", "top")}})));
  EXPECT_EQ(strutOf(QStringLiteral("x11 top bar")),
            QStringLiteral("_NET_WM_STRUT_PARTIAL(CARDINAL) = 0, 0, 40, 0, 0, 0, 0, 0, 100, 1023, 0, 0"));
  for (QProcess* program : {&top, &left}) {
    program->kill();
    program->waitForFinished();
  }
}

// An auto-hiding bar names itself on the root window for its edge; once it
// stops being a bar or the program has ended, whatever ended it, the name is
// gone.
TEST_F(ShellTest, OnAnXServerAnAutoHidingBarsNameLeavesTheRootWindowWithIt) {
  if (!xToolsInstalled()) GTEST_SKIP() << "Xvfb, xdotool and xprop are installed by scripts/install-deps";
  // The bar's page comes first; the next page is an ordinary window.
  const std::string project = container(
      "hiding.zez", {{"hiding.zeb", appBarProject("x11 hiding", "Position = bottom\nAppBar_AutoHide = true")},
                     {"plain.zeb", "[Main]\ntitle = x11 hiding\nwidth = 200\nheight = 100\n"}});
  const QString property = QStringLiteral("_AUTORUN_AUTOHIDE_BAR_3");
  const auto rootHas = [&property](const XServer& x) {
    return xprop(x.display, kRoot, {property}).contains(QStringLiteral("window id"));
  };
  // The way other autorun windows send messages: a line on the message bus,
  // in a temporary folder of the test's own.
  const auto post = [](const QString& temporary, const QByteArray& message) {
    const QDir bus(temporary + QStringLiteral("/autorun-bus-%1").arg(getuid()));
    for (const QString& name : bus.entryList(QDir::System | QDir::Files)) {
      QLocalSocket socket;
      socket.connectToServer(bus.filePath(name));
      if (!socket.waitForConnected(2000)) continue;
      socket.write(message);
      socket.waitForBytesWritten(2000);
      socket.disconnectFromServer();
    }
  };
  const QByteArray close = "16 0 0\n", nextPage = "1038 0 0\n";
  // A short name: a local socket's path holds at most 107 bytes.
  const QTemporaryDir shortFolder(QDir::tempPath() + QStringLiteral("/bus-XXXXXX"));
  ASSERT_TRUE(shortFolder.isValid());
  const QString temporary = shortFolder.path();
  for (const std::string way : {"closed", "next page", "killed"}) {
    SCOPED_TRACE(way);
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
    if (way == "closed") {
      post(temporary, close);
      EXPECT_TRUE(program.waitForFinished(20000));
      EXPECT_EQ(program.exitCode(), 0);
      EXPECT_FALSE(rootHas(x));
    } else if (way == "next page") {
      // The program goes on with an ordinary window.
      post(temporary, nextPage);
      for (int tries = 0; tries < 100 && rootHas(x); ++tries) QThread::msleep(200);
      EXPECT_FALSE(rootHas(x));
      EXPECT_EQ(program.state(), QProcess::Running);
      post(temporary, close);
      EXPECT_TRUE(program.waitForFinished(20000));
    } else {
      // A bar killed outright cannot take its name away: the next bar on the
      // edge sees that the window named is gone, and auto-hides there itself.
      program.kill();
      program.waitForFinished();
      QProcess next;
      next.setProcessEnvironment(environment);
      next.start(QStringLiteral(AUTORUN_PROGRAM), {QString::fromStdString(project)});
      ASSERT_TRUE(next.waitForStarted());
      bool named = false;
      for (int tries = 0; tries < 100 && !named; ++tries) {
        QThread::msleep(200);
        const QStringList windows = x.Windows(QStringLiteral("x11 hiding"));
        named = !windows.isEmpty() && xprop(x.display, kRoot, {property})
                                          .contains(QString::number(windows.first().trimmed().toULong(), 16));
      }
      EXPECT_TRUE(named);
      post(temporary, close);
      EXPECT_TRUE(next.waitForFinished(20000));
      EXPECT_FALSE(rootHas(x));
    }
  }
}

}  // namespace
