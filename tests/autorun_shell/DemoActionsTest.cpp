// The demo's second page: it opens its document, plays its sound and
// remembers in the temporary folder whether the sound is on.

#include <QDir>

#include "DryRunServices.h"
#include "ShellFixture.h"

using namespace autorun;

namespace {

// Effects are recorded; key-value files are written as the program writes them.
class DemoServices : public CDryRunServices {
 public:
  using CDryRunServices::CDryRunServices;
  bool WriteKeyValueFile(const std::string& path, const CDataFile& file) override {
    return CSystemServices::WriteKeyValueFile(path, file);
  }
};

class DemoActionsTest : public ShellTest {
 protected:
  DemoActionsTest() {
    window.Document().Context().SetServices(&dryRun);
    window.Document().Context().Folders().SetTemporaryDir(folder.file("tmp") + "/");
  }

  void showSecondPage() {
    ASSERT_TRUE(window.Start(DEMO_PROJECTS "/autorun.zez"));
    window.PostChangePage("page2");
    settle();
    ASSERT_EQ(entryShown(), "page2.zeb");
  }
  void click(QPoint at) {
    press(at);
    release(at);
  }
  std::string remembered() const { return readFile(folder.file("tmp/autorun-demo.mvs")); }

  std::vector<std::string> log;
  DemoServices dryRun{[this](const std::string& line) { log.push_back(line); }, folder.file("cookies.txt"),
                      folder.file("controls/")};
  const QPoint readMe{100, 265};
  const QPoint soundOnOff{300, 265};
};

TEST_F(DemoActionsTest, TheSecondPageOpensItsDocumentAndRemembersTheSoundChoice) {
  showSecondPage();
  const std::string click = "play \"" + window.Document().Context().Folders().ProjectDir() + "click.wav\"";
  EXPECT_EQ(log, std::vector<std::string>{click});
  log.clear();
  this->click(readMe);
  EXPECT_EQ(log, std::vector<std::string>{"open \"readme.txt\""});

  log.clear();
  this->click(soundOnOff);
  EXPECT_EQ(remembered(), "[Vexo Archive]\r\nsound = 0\r\n");
  window.PostChangePage("page2");
  settle();
  EXPECT_EQ(log, std::vector<std::string>{});  // silent now, also after a reload

  this->click(soundOnOff);
  EXPECT_EQ(log, std::vector<std::string>{click});
  EXPECT_EQ(remembered(), "[Vexo Archive]\r\nsound = 1\r\n");
}

}  // namespace
