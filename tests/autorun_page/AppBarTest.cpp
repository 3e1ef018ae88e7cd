// The app bar against a fake shell and a fake clock: docking, the thickness
// on each edge, auto-hide with its timers and slides, and display changes.

#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "AppBarManager.h"

namespace autorun {
bool operator==(const CRect& a, const CRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
void PrintTo(const CRect& r, std::ostream* os) {
  *os << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}
}  // namespace autorun

using namespace autorun;

namespace {

// A shell with a 1024 x 768 screen whose work area leaves 28 pixels at the bottom and 40
// on the left to other bars; a clock that moves 10 ms at every pause.
class FakeShell : public CAppBarShell {
 public:
  bool New() override { return registered = true; }
  bool Remove() override {
    registered = false;
    return true;
  }
  // The shell proposes the strip at the screen's edge.
  void QueryPos(int edge, CRect& rect) override {
    if (edge == 0) rect.left = 0;
    else if (edge == 1) rect.top = 0;
    else if (edge == 2) rect.right = 1024;
    else rect.bottom = 768;
  }
  void SetPos(int edge, const CRect& rect) override {
    lastEdge = edge;
    strip = rect;
  }
  AutoHideBar GetAutoHideBar(int edge) override {
    const auto it = autoHiders.find(edge);
    return it == autoHiders.end() ? AutoHideBar::None : it->second;
  }
  bool SetAutoHideBar(int edge, bool on) override {
    if (refuseAutoHide) return false;
    if (on) autoHiders[edge] = AutoHideBar::This;
    else autoHiders.erase(edge);
    return true;
  }
  void WindowPosChanged() override { ++positionNotices; }
  std::string LastError() override { return "Access is denied."; }
  void ReportError(const std::string& text) override { errors.push_back(text); }
  CRect ScreenRect() override { return {0, 0, 1024, 768}; }
  CRect WorkArea() override { return {40, 0, 1024, 740}; }
  CRect WindowRect() override { return window; }
  void MoveWindow(const CRect& rect) override {
    window = rect;
    moves.push_back({now, rect});
  }
  void SetTopmost(bool on) override { topmost = on; }
  void MakeToolWindow() override { toolWindow = true; }
  void UpdateWindow() override {}
  void SetDesktopRedraw(bool) override {}
  void RedrawDesktop() override {}
  CPoint CursorPos() override { return cursor; }
  bool AnotherWindowActive() override { return anotherActive; }
  void StartTimer(int id, int milliseconds) override { timers[id] = milliseconds; }
  void StopTimer(int id) override { timers.erase(id); }
  long long Now() override { return now; }
  void Pause() override { now += 10; }

  struct Move {
    long long at;
    CRect rect;
  };
  bool registered = false;
  int lastEdge = -1;
  CRect strip;
  std::map<int, AutoHideBar> autoHiders;
  bool refuseAutoHide = false;
  int positionNotices = 0;
  std::vector<std::string> errors;
  CRect window{0, 0, 200, 200};
  std::vector<Move> moves;
  bool topmost = false;
  bool toolWindow = false;
  CPoint cursor{500, 400};
  bool anotherActive = true;
  std::map<int, int> timers;
  long long now = 0;
};

class AppBarTest : public ::testing::Test {
 protected:
  void setUp(const char* position, bool autoHide, bool onTop = false) {
    CAppBarManager::Options options;
    options.position = position;
    options.autoHide = autoHide;
    options.onTop = onTop;
    options.width = 100;
    options.height = 50;
    bar.SetUp(options);
    bar.PageShown();
  }
  FakeShell shell;
  CAppBarManager bar{shell};
};

struct DockCase {
  const char* position;
  int edge;
  CRect window;
};

class Docking : public AppBarTest, public ::testing::WithParamInterface<DockCase> {};

TEST_P(Docking, PutsTheBarOnItsEdgeAcrossTheWorkArea) {
  const DockCase& c = GetParam();
  setUp(c.position, false, true);
  EXPECT_EQ(bar.EdgeSide(), c.edge);
  EXPECT_EQ(shell.window, c.window);
  EXPECT_EQ(bar.FullRect(), c.window);
  EXPECT_TRUE(shell.toolWindow);
  // On top: registered with the shell, which keeps windows out of its strip.
  EXPECT_TRUE(shell.registered);
  EXPECT_TRUE(shell.topmost);
  EXPECT_EQ(shell.strip, c.window);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Docking,
    ::testing::Values(DockCase{"right", 2, {924, 0, 1024, 768}}, DockCase{"left", 0, {0, 0, 100, 768}},
                      DockCase{"top", 1, {0, 0, 1024, 50}}, DockCase{"bottom", 3, {0, 718, 1024, 768}},
                      // Only the exact words move it: "Top" and anything else stay on the right.
                      DockCase{"Top", 2, {924, 0, 1024, 768}}, DockCase{"", 2, {924, 0, 1024, 768}}));

TEST_F(AppBarTest, ABottomBarTakesTheWorkAreasWidthWhateverItsWidthSays) {
  setUp("bottom", false);
  EXPECT_EQ(bar.Width(), 984);
  EXPECT_EQ(bar.Height(), 50);
  // Neither on top nor auto-hiding: placed at its edge, not registered.
  EXPECT_FALSE(shell.registered);
  EXPECT_FALSE(shell.topmost);
}

TEST_F(AppBarTest, AnAutoHidingBarCollapsesAndSlidesOutWhenTheMouseTouchesIt) {
  setUp("right", true);
  ASSERT_TRUE(bar.AutoHide());
  ASSERT_TRUE(bar.Hidden());
  EXPECT_EQ(shell.window, (CRect{1022, 0, 1024, 768}));
  EXPECT_EQ(bar.FullRect(), (CRect{924, 0, 1024, 768}));

  // The mouse touches the sliver: 50 ms later the bar slides out over 200 ms.
  shell.cursor = {1023, 300};
  bar.OnHitTest();
  EXPECT_EQ(shell.timers.at(CAppBarManager::kSlideOutTimer), 50);
  shell.moves.clear();
  const long long start = shell.now;
  bar.OnTimer(CAppBarManager::kSlideOutTimer);
  EXPECT_FALSE(bar.Hidden());
  EXPECT_EQ(shell.timers.count(CAppBarManager::kSlideOutTimer), 0u);
  ASSERT_GE(shell.moves.size(), 3u);
  // It starts outside the screen at its full size and moves in, never beyond.
  EXPECT_EQ(shell.moves.front().rect, (CRect{1022, 0, 1122, 768}));
  for (size_t i = 1; i < shell.moves.size(); ++i) {
    EXPECT_LE(shell.moves[i].rect.left, shell.moves[i - 1].rect.left);
    EXPECT_GE(shell.moves[i].rect.left, 924);
  }
  EXPECT_EQ(shell.window, (CRect{924, 0, 1024, 768}));
  EXPECT_GE(shell.now - start, 200);
  EXPECT_LE(shell.now - start, 210);

  // Shown, it collapses 500 ms after the mouse left and another window is active.
  EXPECT_EQ(shell.timers.at(CAppBarManager::kAutoHideTimer), 500);
  bar.OnTimer(CAppBarManager::kAutoHideTimer);  // the mouse is still on it
  EXPECT_FALSE(bar.Hidden());
  shell.cursor = {500, 300};
  shell.anotherActive = false;
  bar.OnTimer(CAppBarManager::kAutoHideTimer);  // nothing else active
  EXPECT_FALSE(bar.Hidden());
  shell.anotherActive = true;
  bar.OnTimer(CAppBarManager::kAutoHideTimer);
  EXPECT_TRUE(bar.Hidden());
  EXPECT_EQ(shell.window, (CRect{1022, 0, 1024, 768}));
  EXPECT_EQ(shell.timers.count(CAppBarManager::kAutoHideTimer), 0u);
}

TEST_F(AppBarTest, AMouseThatLeftTheSliverBeforeTheTimerKeepsTheBarHidden) {
  setUp("left", true);
  shell.cursor = {1, 10};
  bar.OnHitTest();
  shell.cursor = {300, 10};
  bar.OnTimer(CAppBarManager::kSlideOutTimer);
  EXPECT_TRUE(bar.Hidden());
  EXPECT_EQ(shell.window, (CRect{0, 0, 2, 768}));
}

TEST_F(AppBarTest, AnotherAutoHidingBarOnTheEdgeKeepsThisOneShownAndNotOnTop) {
  shell.autoHiders[2] = CAppBarShell::AutoHideBar::Other;
  setUp("right", true, true);
  EXPECT_FALSE(bar.AutoHide());
  EXPECT_FALSE(bar.Hidden());
  EXPECT_FALSE(shell.topmost);
  EXPECT_EQ(shell.window, (CRect{924, 0, 1024, 768}));
}

TEST_F(AppBarTest, ARefusalToStopAutoHidingIsReportedAndTheBarStaysAsItWas) {
  setUp("right", true);
  shell.refuseAutoHide = true;
  EXPECT_FALSE(bar.SetAutoHide(false));
  EXPECT_EQ(shell.errors, std::vector<std::string>{"Access is denied."});
  EXPECT_TRUE(bar.AutoHide());
  EXPECT_TRUE(bar.Hidden());
  shell.refuseAutoHide = false;
  EXPECT_TRUE(bar.SetAutoHide(false));
  EXPECT_FALSE(bar.AutoHide());
  EXPECT_EQ(shell.window, (CRect{924, 0, 1024, 768}));
}

TEST_F(AppBarTest, ADisplayChangeResetsTheBarToAnEmptyStripOnTheRight) {
  setUp("top", false, true);
  bar.OnDisplayChange();
  EXPECT_EQ(bar.EdgeSide(), 2);
  EXPECT_EQ(bar.Width(), 0);
  EXPECT_EQ(bar.Height(), 0);
  EXPECT_FALSE(bar.OnTop());
  EXPECT_EQ(shell.window, (CRect{1024, 0, 1024, 768}));
  EXPECT_EQ(shell.positionNotices, 1);
}

TEST_F(AppBarTest, ResizingARegisteredBarKeepsItsNewThickness) {
  setUp("top", false, true);
  shell.window = {0, 0, 1024, 80};
  bar.OnSize();
  EXPECT_EQ(bar.Height(), 80);
  EXPECT_EQ(shell.strip, (CRect{0, 0, 1024, 80}));
  // The user drags it away: it snaps back to its edge.
  shell.window = {100, 300, 1124, 380};
  bar.OnMove();
  EXPECT_EQ(shell.window, (CRect{0, 0, 1024, 80}));
}

}  // namespace
