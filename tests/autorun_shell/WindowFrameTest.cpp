// The frames of the window types under a window manager: a caption with a
// minimize button, a dialog frame, a thin border; none offers to maximize
// the window, whose size the page fixes.

#include "ShellFixture.h"
#include "XServer.h"

using namespace autorun;

namespace {

// The four widths of a frame (left, right, top, bottom) from xprop's answer;
// empty when there is none.
QList<int> frameExtents(const QString& properties) {
  const QString key = QStringLiteral("_NET_FRAME_EXTENTS(CARDINAL) = ");
  const qsizetype at = properties.indexOf(key);
  if (at < 0) return {};
  QList<int> widths;
  for (const QString& width : properties.mid(at + key.size()).section(QLatin1Char('\n'), 0, 0).split(QStringLiteral(", ")))
    widths.append(width.toInt());
  return widths;
}

TEST_F(ShellTest, OnAnXServerWithAWindowManagerEachWindowTypeHasTheFrameItNames) {
  if (!xToolsInstalled() || !installed(QStringLiteral("openbox")))
    GTEST_SKIP() << "Xvfb, xdotool, xprop and openbox are installed by scripts/install-deps";
  struct Case {
    int type;
    bool titleBar;
    bool dialog;
  };
  for (const Case& c : {Case{0, true, false}, Case{1, false, true}, Case{2, false, false}}) {
    SCOPED_TRACE("windowType = " + std::to_string(c.type));
    const QString title = QStringLiteral("framed %1").arg(c.type);
    const std::string project =
        container("frame.zez", {{"frame.zeb", "[Main]\ntitle = " + title.toStdString() + "\nwindowType = " +
                                                  std::to_string(c.type) + "\nwidth = 300\nheight = 200\n"}});
    const QString properties = propertiesOnX(
        project, title,
        {QStringLiteral("_NET_FRAME_EXTENTS"), QStringLiteral("_NET_WM_ALLOWED_ACTIONS"),
         QStringLiteral("_NET_WM_WINDOW_TYPE")},
        QStringLiteral("_NET_FRAME_EXTENTS("), QStringLiteral("openbox"));
    const QList<int> frame = frameExtents(properties);
    ASSERT_EQ(frame.size(), 4) << properties.toStdString();
    // Every type here has a border; only type 0 a title bar above it.
    EXPECT_GT(frame[0], 0);
    EXPECT_EQ(frame[1], frame[0]);
    EXPECT_EQ(frame[3], frame[0]);
    if (c.titleBar) EXPECT_GT(frame[2], frame[0]);
    else EXPECT_EQ(frame[2], frame[0]);
    EXPECT_EQ(properties.contains(QStringLiteral("_NET_WM_WINDOW_TYPE_DIALOG")), c.dialog) << properties.toStdString();
    EXPECT_TRUE(properties.contains(QStringLiteral("_NET_WM_ACTION_MOVE"))) << properties.toStdString();
    EXPECT_FALSE(properties.contains(QStringLiteral("_NET_WM_ACTION_MAXIMIZE"))) << properties.toStdString();
    EXPECT_FALSE(properties.contains(QStringLiteral("_NET_WM_ACTION_RESIZE"))) << properties.toStdString();
  }
}

}  // namespace
