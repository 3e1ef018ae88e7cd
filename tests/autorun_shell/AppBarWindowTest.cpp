// Projects that run as app bars: the window docks to its edge, and on a real
// X server it is a dock window whose strut keeps other windows out.

#include <QDir>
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

TEST_F(ShellTest, OnAnXServerTheBarIsADockWithAStrutOnItsEdge) {
  if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty() ||
      QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty() ||
      QStandardPaths::findExecutable(QStringLiteral("xprop")).isEmpty())
    GTEST_SKIP() << "Xvfb, xdotool and xprop are installed by scripts/install-deps";
  const QString display = QStringLiteral(":%1").arg(90 + QCoreApplication::applicationPid() % 100);
  QProcess server;
  server.start(QStringLiteral("Xvfb"), {display, QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1024x768x24"),
                                        QStringLiteral("-nolisten"), QStringLiteral("tcp")});
  ASSERT_TRUE(server.waitForStarted());
  QThread::msleep(500);

  const std::string project =
      container("dock.zez", {{"dock.zeb", appBarProject("x11 dock bar", "Position = bottom\nAppBar_AlwaysOnTop = true")}});
  QProcess program;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("DISPLAY"), display);
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  program.setProcessEnvironment(environment);
  program.start(QStringLiteral(AUTORUN_PROGRAM), {QString::fromStdString(project)});
  ASSERT_TRUE(program.waitForStarted());

  QString window;
  for (int tries = 0; tries < 50 && window.isEmpty(); ++tries) {
    QThread::msleep(200);
    QProcess search;
    search.setProcessEnvironment(environment);
    search.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("x11 dock bar")});
    search.waitForFinished(5000);
    window = QString::fromLocal8Bit(search.readAllStandardOutput()).split(QLatin1Char('\n')).value(0).trimmed();
  }
  QString properties;
  for (int tries = 0; tries < 25; ++tries) {
    properties = xprop(display, window, {QStringLiteral("_NET_WM_WINDOW_TYPE"), QStringLiteral("_NET_WM_STRUT_PARTIAL")});
    if (properties.contains(QStringLiteral("_NET_WM_STRUT_PARTIAL(CARDINAL)"))) break;
    QThread::msleep(200);
  }
  program.kill();
  program.waitForFinished();
  server.kill();
  server.waitForFinished();

  ASSERT_FALSE(window.isEmpty());
  EXPECT_TRUE(properties.contains(QStringLiteral("_NET_WM_WINDOW_TYPE_DOCK"))) << properties.toStdString();
  // Bottom: 40 pixels across the whole width of the screen.
  EXPECT_TRUE(properties.contains(QStringLiteral("_NET_WM_STRUT_PARTIAL(CARDINAL) = 0, 0, 0, 40, 0, 0, 0, 0, 0, 0, 0, 1023")))
      << properties.toStdString();
}

}  // namespace
