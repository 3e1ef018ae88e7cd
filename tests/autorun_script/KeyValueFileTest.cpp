/*
 * Tests SaveToFile and ReadFromFile, which keep keys in one section of a key-value file. The
 * fixture swaps in services that really write the file, points the temporary and data folders into
 * the test's folder and collects every message the program reports. The tests check the written
 * text and modes, what happens to existing content, which keys, values, files, paths and folders
 * are refused, and how read values take the target variable's type; the last one goes back to the
 * recording services.
 */
#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

#include "ActionFixture.h"
#include "KeyValueFileActions.h"

using namespace autorun;

namespace {

using V = CVariant;
using Lines = std::vector<std::string>;

// A system that writes key-value files as the program does; the rest is recorded.
class WritingServices : public RecordingServices {
 public:
  using RecordingServices::RecordingServices;
  bool WriteKeyValueFile(const std::string& path, const CDataFile& file) override {
    // Calls past RecordingServices to CSystemServices, so the file really is written while other
    // effects are still logged.
    return CSystemServices::WriteKeyValueFile(path, file);
  }
};

// Key-value files in the test's own temporary folder; what the program tells
// about refused files is kept.
class KeyValueFileTest : public ActionTest {
 protected:
  KeyValueFileTest() {
    context.SetServices(&writing);
    context.Folders().SetTemporaryDir(temporary() + "/");
    context.Folders().SetUserDataDir(folder.file("data") + "/");
    // Reports are kept in order, so tests can count the refusals and check their wording.
    context.SetReport([this](const std::string& message) { told.push_back(message); });
    std::filesystem::create_directories(projectDir);
    std::filesystem::create_directories(folder.file("outside"));
  }

  std::string temporary() const { return folder.file("tmp"); }
  std::string stateFile() const { return temporary() + "/state.mvs"; }
  // The temporary folder as the program makes it: the user's alone.
  void makeTemporary() const {
    std::filesystem::create_directory(temporary());
    // owner_all alone gives mode 0700, as the first test finds on a folder the program made.
    std::filesystem::permissions(temporary(), std::filesystem::perms::owner_all);
  }
  static std::string save(const std::string& keys) { return "SaveToFile;useTemDir = true;path = state;" + keys; }
  static std::string read(const std::string& keys) { return "ReadFromFile;useTemDir = true;path = state;" + keys; }

  WritingServices writing{log, folder.file("cookies.txt"), folder.file("controls") + "/"};
  Lines told;
};

TEST_F(KeyValueFileTest, SaveToFileWritesStateMvsInThePrivateTemporaryFolder) {
  setVariable("choice", V::boolean(true));
  run({save("key = lang;value = de"), save("key = sound;variable = choice")});
  // Both saves land in the one section with CRLF line ends; the later key is listed first and the
  // boolean is written as TRUE.
  EXPECT_EQ(readFile(stateFile()), "[Vexo Archive]\r\nsound = TRUE\r\nlang = de\r\n");
  struct stat info {};
  ASSERT_EQ(stat(stateFile().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  ASSERT_EQ(stat(temporary().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(KeyValueFileTest, SaveToFileKeepsOtherKeysAndReplacesItsOwn) {
  makeTemporary();
  std::ofstream(stateFile()) << "; kept\n[Other]\nx = 1\n\n[Vexo Archive]\nlang = en\nkept = yes\n";
  run({save("key = LANG;value = fr")});  // keys match in any letter case
  // The other section and its comment stay, while the blank line goes and every line gets CRLF;
  // the existing key takes the new letter case.
  EXPECT_EQ(readFile(stateFile()),
            "; kept\r\n[Other]\r\nx = 1\r\n[Vexo Archive]\r\nLANG = fr\r\nkept = yes\r\n");
}

TEST_F(KeyValueFileTest, SaveToFileOfAMissingVariableWritesNoKey) {
  run({save("key = lang;variable = nothing")});
  // A missing variable writes no key, yet the file is made, empty, without even a section line.
  EXPECT_EQ(readFile(stateFile()), "");
  EXPECT_TRUE(std::filesystem::exists(stateFile()));
}

// Keys and values that would add lines, keys or sections of their own.
TEST_F(KeyValueFileTest, KeysAndValuesThatWouldChangeTheFilesStructureAreRefused) {
  setVariable("typed", V::string("x\r\n[Main]\nwindowType = 4"));
  // Refused: a value with line breaks and a section line, a key in brackets, and a key holding "="
  // and "#"; each gets one report.
  const std::string items[] = {save("key = name;variable = typed"), save("key = [Main];value = 1"),
                               save("key = windowType = 4 #;value = 1")};
  for (const std::string& item : items) {
    // No "after": a refusal stops the script, and no file is made.
    EXPECT_EQ(run({item, mark("after")}), Lines{}) << item;
    EXPECT_FALSE(std::filesystem::exists(stateFile())) << item;
  }
  ASSERT_EQ(told.size(), 3u);
  EXPECT_NE(told[0].find("refuses the key \"name\""), std::string::npos) << told[0];
}

TEST_F(KeyValueFileTest, AFileThatIsNoKeyValueFileIsLeftAlone) {
  makeTemporary();
  const std::string script = "#!/bin/sh\necho hello\n";
  const std::string big(CKeyValueFileAction::kMaxFileSize + 1, 'x');
  // A file that starts like a shell script, or is one byte over kMaxFileSize, is no key-value
  // file: the save stops the script and leaves the content as it was.
  for (const std::string& content : {script, big}) {
    std::ofstream(stateFile()) << content;
    EXPECT_EQ(run({save("key = echo injected >> x #;value = v"), mark("after")}), Lines{});
    EXPECT_EQ(readFile(stateFile()), content);
  }
  ASSERT_FALSE(told.empty());
  EXPECT_NE(told.back().find("is no key-value file"), std::string::npos) << told.back();
  std::filesystem::remove(stateFile());
  // A folder in the file's place: the save fails, while the read goes on and leaves v empty.
  std::filesystem::create_directory(stateFile());
  EXPECT_EQ(run({save("key = k;value = v")}), Lines{});
  setVariable("v", V::string("old"));
  EXPECT_EQ(run({read("key = k;variable = v"), mark("after")}), Lines{"after"});
  EXPECT_EQ(valueOf("v"), V::string(""));
}

// Paths that lead out of the project's folder, the temporary folder and
// autorun's data folder.
TEST_F(KeyValueFileTest, SaveToFileWritesOnlyInThePlacesOfAProject) {
  const std::string outside = folder.file("outside/notes.mvs");
  std::ofstream(outside) << "[Vexo Archive]\nk = old\n";
  std::filesystem::create_directory_symlink(folder.file("outside"), projectDir + "link");
  const std::string items[] = {
      "SaveToFile;path = " + outside + ";key = k;value = v",
      "SaveToFile;path = ../outside/notes.mvs;key = k;value = v",
      "SaveToFile;path = link/notes.mvs;key = k;value = v",
      "SaveToFile;useTemDir = true;path = ../outside/notes;key = k;value = v",
  };
  // Refused in turn: an absolute path outside, a path up out of the project, a link inside the
  // project that leads outside, and a path up out of the temporary folder.
  for (const std::string& item : items) {
    EXPECT_EQ(run({item, mark("after")}), Lines{}) << item;
    EXPECT_EQ(readFile(outside), "[Vexo Archive]\nk = old\n") << item;
  }
  ASSERT_EQ(told.size(), 4u);
  EXPECT_NE(told[0].find("may not write"), std::string::npos) << told[0];
  // Inside the project, in autorun's data folder and through a link that stays inside.
  std::filesystem::create_directories(folder.file("data/state"));
  std::filesystem::create_directory(projectDir + "saves");
  std::filesystem::create_directory_symlink(projectDir + "saves", projectDir + "here");
  // Allowed: a file in the project, one in the data folder, and one through a link that ends
  // inside the project.
  const std::string allowed[] = {
      "SaveToFile;path = saved.txt;key = k;value = v",
      "SaveToFile;path = " + folder.file("data/state/s.mvs") + ";key = k;value = v",
      "SaveToFile;path = here/s.mvs;key = k;value = v"};
  for (const std::string& item : allowed) EXPECT_EQ(run({item, mark("after")}), Lines{"after"}) << item;
  EXPECT_EQ(readFile(projectDir + "saved.txt"), "[Vexo Archive]\r\nk = v\r\n");
  EXPECT_EQ(readFile(folder.file("data/state/s.mvs")), "[Vexo Archive]\r\nk = v\r\n");
  EXPECT_EQ(readFile(projectDir + "saves/s.mvs"), "[Vexo Archive]\r\nk = v\r\n");
}

// Another user may have made the folder first and planted a file in it.
TEST_F(KeyValueFileTest, ATemporaryFolderOpenToOthersIsNeitherReadNorWritten) {
  makeTemporary();
  // perms::all opens the folder to every user: both read and save stop the script and leave the
  // variable and the file as they were.
  std::filesystem::permissions(temporary(), std::filesystem::perms::all);
  std::ofstream(stateFile()) << "[Vexo Archive]\nk = planted\n";
  setVariable("v", V::string("mine"));
  EXPECT_EQ(run({read("key = k;variable = v"), mark("after")}), Lines{});
  EXPECT_EQ(run({save("key = k;value = written"), mark("after")}), Lines{});
  EXPECT_EQ(valueOf("v"), V::string("mine"));
  EXPECT_EQ(readFile(stateFile()), "[Vexo Archive]\nk = planted\n");
  ASSERT_FALSE(told.empty());
  EXPECT_NE(told[0].find("is open to others"), std::string::npos) << told[0];
}

TEST_F(KeyValueFileTest, ReadFromFileTakesTheVariablesType) {
  makeTemporary();
  std::ofstream(stateFile()) << "[Vexo Archive]\nnumber = 42\nflag = TRUE\nreal = 2.5\ntext = hello world\n";
  // The read text takes the variable's type, i2 included; text that is no number turns an i4 into
  // a string, and a missing key gives an empty string whatever the type.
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
  // A missing file reads as empty text; a missing variable stays missing, and the script goes on.
  EXPECT_EQ(run({read("key = k;variable = v"), read("key = k;variable = none"), mark("after")}), Lines{"after"});
  EXPECT_EQ(valueOf("v"), V::string(""));
  EXPECT_EQ(valueOf("none"), V::string("<missing>"));
}

TEST_F(KeyValueFileTest, ADryRunSaysWhatItWouldWrite) {
  context.SetServices(&services);
  run({save("key = lang;value = de")});
  // The dry run logs the path, the section line and the key line, and writes nothing.
  EXPECT_EQ(log, Lines{"write \"" + stateFile() + "\" \"[Vexo Archive]\" \"lang = de\""});
  EXPECT_FALSE(std::filesystem::exists(stateFile()));
}

}  // namespace
