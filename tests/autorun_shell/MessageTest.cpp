// Window messages between autorun windows: a PostMessage item of one window
// reaches another, which acts on the messages it knows.

#include <QCoreApplication>
#include <thread>

#include "ShellFixture.h"

using namespace autorun;

namespace {

std::string project(const std::string& title, const std::string& scripts, int numScripts) {
  return "[Main]\ntitle = " + title + "\nnumScripts = " + std::to_string(numScripts) + "\n" + scripts;
}

class MessageTest : public ShellTest {
 protected:
  // The fixture's window is the oldest on the bus: it shows the receiving project.
  void startReceiver() {
    ASSERT_TRUE(window.Start(container(
        "receiver.zez", {{"receiver.zeb", project("receiver", scriptSections("Script_1", "OnLoad", {mark("load")}), 1)}})));
    MarkItem::log.clear();
  }
  static void settleLong() {
    for (int i = 0; i < 20; ++i) {
      settle();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
};

TEST_F(MessageTest, APostedReloadMakesTheOtherWindowLoadItsPageAgain) {
  startReceiver();
  {
    // Scripts load with the context made last, so the sender is gone before
    // the receiver acts, as it would be in a process of its own.
    CMainWnd sender;
    const std::string post = "PostMessage;WindowClass = Vexo_MAINWND;Message = 1036;Wparam = 0;Lparam = 0";
    ASSERT_TRUE(sender.Start(container(
        "sender.zez", {{"sender.zeb", project("sender", scriptSections("Script_1", "OnLoad", {post}), 1)}})));
  }
  settleLong();
  EXPECT_EQ(MarkItem::log, std::vector<std::string>{"load"});
  EXPECT_EQ(entryShown(), "receiver.zeb");
}

TEST_F(MessageTest, KnownMessagesActAndOthersAreDropped) {
  startReceiver();
  bool closed = false;
  QObject::connect(&window, &CMainWnd::closed, [&] { closed = true; });
  // A page change from another process cannot name its project; unknown numbers mean nothing.
  for (const unsigned message : {1034u, 1035u, 1u, 0xFFFFu}) CMessageBus::Post("Vexo_MAINWND", message, 0, 0);
  settleLong();
  EXPECT_EQ(MarkItem::log, std::vector<std::string>{});
  EXPECT_FALSE(closed);
  CMessageBus::Post("AnyOtherClass", 0x0010, 0, 0);  // WM_CLOSE to every window
  settleLong();
  EXPECT_TRUE(closed);
}

}  // namespace
