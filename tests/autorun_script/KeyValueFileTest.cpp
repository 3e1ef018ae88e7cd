#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <sys/stat.h>

#include "ActionFixture.h"
#include "KeyValueFileActions.h"

using namespace autorun;

namespace {

using V = CVariant;
using Lines = std::vector<std::string>;

// Key-value files in the test's own temporary folder.
class KeyValueFileTest : public ActionTest {
 protected:
  KeyValueFileTest() {
    const char* old = std::getenv("TMPDIR");
    m_oldTmp = old ? old : "";
    setenv("TMPDIR", folder.file("tmp").c_str(), 1);
    std::filesystem::create_directories(folder.file("tmp"));
  }
  ~KeyValueFileTest() override {
    if (m_oldTmp.empty()) unsetenv("TMPDIR");
    else setenv("TMPDIR", m_oldTmp.c_str(), 1);
  }

  std::string stateFile() const { return folder.file("tmp") + "/state.mvs"; }
  static std::string save(const std::string& keys) { return "SaveToFile;useTemDir = true;path = state;" + keys; }
  static std::string read(const std::string& keys) { return "ReadFromFile;useTemDir = true;path = state;" + keys; }

 private:
  std::string m_oldTmp;
};

TEST_F(KeyValueFileTest, SaveToFileWritesStateMvsInTheTemporaryFolderForTheUserAlone) {
  setVariable("choice", V::boolean(true));
  run({save("key = lang;value = de"), save("key = sound;variable = choice")});
  EXPECT_EQ(readFile(stateFile()), "[Vexo Archive]\r\nsound = TRUE\r\nlang = de\r\n");
  struct stat info {};
  ASSERT_EQ(stat(stateFile().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(KeyValueFileTest, SaveToFileKeepsOtherKeysAndReplacesItsOwn) {
  std::ofstream(stateFile()) << "[Other]\nx = 1\n[Vexo Archive]\nlang = en\nkept = yes\n";
  run({save("key = LANG;value = fr")});  // keys match in any letter case
  EXPECT_EQ(readFile(stateFile()), "[Other]\r\nx = 1\r\n[Vexo Archive]\r\nLANG = fr\r\nkept = yes\r\n");
}

TEST_F(KeyValueFileTest, SaveToFileOfAMissingVariableWritesNoKey) {
  run({save("key = lang;variable = nothing")});
  EXPECT_EQ(readFile(stateFile()), "");
  EXPECT_TRUE(std::filesystem::exists(stateFile()));
}

TEST_F(KeyValueFileTest, AValueWithLineBreaksStaysOneLine) {
  setVariable("typed", V::string("x\r\n[Main]\nwindowType = 4"));
  run({save("key = name;variable = typed")});
  EXPECT_EQ(readFile(stateFile()), "[Vexo Archive]\r\nname = x  [Main] windowType = 4\r\n");
}

TEST_F(KeyValueFileTest, AFileThatIsNoKeyValueFileIsLeftAlone) {
  const std::string big(CKeyValueFileAction::kMaxFileSize + 1, 'x');
  std::ofstream(stateFile()) << big;
  EXPECT_EQ(run({save("key = k;value = v"), mark("after")}), Lines{"after"});
  EXPECT_EQ(readFile(stateFile()).size(), big.size());
  std::filesystem::remove(stateFile());
  std::filesystem::create_directory(stateFile());
  EXPECT_EQ(run({save("key = k;value = v"), read("key = k;variable = v"), mark("after")}), Lines{"after"});
}

TEST_F(KeyValueFileTest, ReadFromFileTakesTheVariablesType) {
  std::ofstream(stateFile()) << "[Vexo Archive]\nnumber = 42\nflag = TRUE\nreal = 2.5\ntext = hello world\n";
  const struct {
    const char* key;
    V before;
    V after;
  } cases[] = {
      {"number", V::i4(0), V::i4(42)},
      {"number", V::i2(1), V::i2(42)},
      {"number", V::string(""), V::string("42")},
      {"flag", V::boolean(false), V::boolean(true)},
      {"real", V::r8(0), V::r8(2.5)},
      {"text", V::string("old"), V::string("hello world")},
      {"text", V::i4(7), V::string("hello world")},  // no number: the text is stored
      {"missing", V::string("old"), V::string("")},
      {"missing", V::i4(7), V::string("")},
  };
  for (const auto& c : cases) {
    setVariable("v", c.before);
    run({read(std::string("key = ") + c.key + ";variable = v")});
    EXPECT_EQ(valueOf("v"), c.after) << c.key << " into type " << c.before.code();
  }
}

TEST_F(KeyValueFileTest, ReadFromFileOfAMissingFileOrVariable) {
  setVariable("v", V::string("old"));
  EXPECT_EQ(run({read("key = k;variable = v"), read("key = k;variable = none"), mark("after")}), Lines{"after"});
  EXPECT_EQ(valueOf("v"), V::string(""));
  EXPECT_EQ(valueOf("none"), V::string("<missing>"));
}

TEST_F(KeyValueFileTest, APathWithoutUseTemDirIsTakenFromTheProjectFolder) {
  std::filesystem::create_directories(projectDir);
  run({"SaveToFile;path = saved.txt;key = k;value = v"});
  EXPECT_EQ(readFile(projectDir + "saved.txt"), "[Vexo Archive]\r\nk = v\r\n");
}

}  // namespace
