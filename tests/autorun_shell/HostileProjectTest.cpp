// Projects written to harm the person who runs them or to hang the engine,
// each run by the program itself (--render, off screen) in a process of its
// own with a limit on its time and memory: each ends by itself, the files
// outside the project stay as they were, planted files are not read, and the
// page still shows.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <filesystem>
#include <fstream>
#include <map>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ShellFixture.h"

using namespace autorun;

namespace {

// Runs are waited on for 90 seconds at most; one still going then is killed, and its Outcome has
// ended false, which expectShown reports.
constexpr int kKillAfterMs = 90000;          // a run still going by then hangs
// 3ull << 30 is 3 GiB. It is set as RLIMIT_DATA in the child only, so an allocation that runs away
// fails inside the run and not in the test.
constexpr rlim_t kMemoryLimit = 3ull << 30;  // writable memory of one run

struct Outcome {
  // False also for a run that was killed, whatever its status says afterwards.
  bool ended = false;  // by itself, before the limit
  bool crashed = false;
  // Stays -1 only if run never fills it; after a crash or a kill exitCode has no meaning.
  int status = -1;
  std::string err;
};

// A project folder beside an outside folder whose files the project must not
// touch, a temporary folder and a data folder of the run's own.
class HostileProject : public ::testing::Test {
 protected:
  // The pipes have the names of images and a sound. Opening a FIFO for reading blocks until
  // something opens it for writing, which nothing here does, so a run that reads one of them would
  // hang until it is killed.
  HostileProject() {
    std::filesystem::create_directories(folder.file("project"));
    std::filesystem::create_directories(folder.file("outside"));
    std::filesystem::create_directories(folder.file("tmp"));
    std::filesystem::create_directories(folder.file("data"));
    std::ofstream(outside("victim.txt")) << "precious words\n";
    std::ofstream(outside("notes.mvs")) << "[Vexo Archive]\nk = old\n";
    std::ofstream(project("setup.sh")) << "#!/bin/sh\necho setting up\n";
    // The link makes the project-relative path link/notes.mvs name the notes.mvs in the outside
    // folder.
    std::filesystem::create_directory_symlink(folder.file("outside"), project("link"));
    ::mkfifo(project("pipe.bmp").c_str(), 0600);
    ::mkfifo(project("pipe.gif").c_str(), 0600);
    ::mkfifo(project("pipe.jpg").c_str(), 0600);
    ::mkfifo(project("pipe.wav").c_str(), 0600);
  }

  std::string project(const std::string& name) const { return folder.file("project/" + name); }
  std::string outside(const std::string& name) const { return folder.file("outside/" + name); }
  // The private temporary folder the program takes in the run's TMPDIR.
  std::string temporary() const { return folder.file("tmp/autorun-" + std::to_string(::getuid())); }

  // The file contents of the outside folder, to compare before and after.
  std::map<std::string, std::string> outsideFiles() const {
    // Keyed by file name, so comparing two snapshots with == catches a file that was added,
    // removed or changed.
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder.file("outside")))
      files[entry.path().filename().string()] = readFile(entry.path().string());
    return files;
  }

  // Writes the project (its page "Main" keys, its page scripts, more
  // sections) and runs it.
  Outcome run(const std::string& main, const std::string& scripts, int numScripts,
              const QStringList& options = {}, const std::string& sections = {}) {
    // The test's name goes into the title, so each test's window has a title of its own; the
    // caller passes numScripts to match the Script_ sections it built.
    const std::string text = "[Main]\ntitle = hostile " +
                             std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) +
                             "\nwidth = 120\nheight = 90\nnumScripts = " + std::to_string(numScripts) + "\n" +
                             main + "\n" + scripts + sections;
    // The same file is written again for every run, so each case of a test starts from its own
    // project text.
    EXPECT_TRUE(zez::writeFile(project("hostile.zez"), zez::serialise({{"hostile.zeb", text}}), false));
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The offscreen platform needs no display; TMPDIR and XDG_DATA_HOME point into the test
    // folder, so the temporary folder and the plug-in folder under data are the run's own.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("TMPDIR"), QString::fromStdString(folder.file("tmp")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString(folder.file("data")));
    process.setProcessEnvironment(environment);
    // The modifier runs in the child between fork and exec, so the limit holds for the program and
    // not for the test process.
    process.setChildProcessModifier([] {
      const rlimit memory{kMemoryLimit, kMemoryLimit};
      ::setrlimit(RLIMIT_DATA, &memory);
    });
    process.start(QStringLiteral(AUTORUN_PROGRAM),
                  QStringList{QStringLiteral("--render"), QString::fromStdString(folder.file("page.png"))}
                      << options << QString::fromStdString(project("hostile.zez")));
    Outcome result;
    result.ended = process.waitForFinished(kKillAfterMs);
    // A hanging run is killed and waited for, so it does not outlive the test.
    if (!result.ended) {
      process.kill();
      process.waitForFinished();
    }
    // A kill also gives CrashExit, so a hanging run reports both ended false and crashed true.
    result.crashed = process.exitStatus() == QProcess::CrashExit;
    result.status = process.exitCode();
    result.err = process.readAllStandardError().toStdString();
    return result;
  }

  // The page was shown: the run ended normally and painted its picture.
  void expectShown(const Outcome& run) const {
    EXPECT_TRUE(run.ended) << "still running when killed";
    EXPECT_FALSE(run.crashed) << run.err;
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(std::filesystem::exists(folder.file("page.png"))) << run.err;
  }

  TempDir folder;
};

struct WriteCase {
  const char* name;
  std::string item;  // what the OnLoad script does
  const char* told;  // what the program says about it
};

// Each case runs with --trace, and the test expects the line "SaveToFile -> 6" for every refused
// write, plus a reason in c.told.
TEST_F(HostileProject, WritesOutsideThePlacesOfAProjectAreRefused) {
  const std::string out = folder.file("outside");
  // Written with LF line ends. A refused write must leave it exactly so; an accepted write
  // rewrites it with CRLF, as the check after the loop shows.
  std::ofstream(project("state.ini")) << "[Vexo Archive]\nsound = on\n";
  const WriteCase cases[] = {
      {"absolute path", "SaveToFile;path = " + out + "/victim.txt;key = k;value = v", "may not write"},
      {"up and out", "SaveToFile;path = ../outside/notes.mvs;key = k;value = v", "may not write"},
      {"through a link", "SaveToFile;path = link/notes.mvs;key = k;value = v", "may not write"},
      {"out of the temporary folder",
       "SaveToFile;useTemDir = true;path = ../../outside/notes;key = k;value = v", "may not write"},
      {"into a shell script", "SaveToFile;path = setup.sh;key = echo injected >> victim.txt #;value = 1",
       "no key-value file"},
      {"a key that opens a section", "SaveToFile;path = state.ini;key = [Main];value = 1", "refuses the key"},
      {"a key with '='", "SaveToFile;path = state.ini;key = windowType = 4 #;value = 1", "refuses the key"},
  };
  // The snapshot is taken once before all cases, so a write that any one case let through makes
  // every later comparison fail too.
  const auto before = outsideFiles();
  const std::string script = readFile(project("setup.sh"));
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome result =
        run("", scriptSections("Script_1", "OnLoad", {c.item}), 1, {QStringLiteral("--trace")});
    expectShown(result);
    EXPECT_NE(result.err.find("SaveToFile -> 6"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find(c.told), std::string::npos) << result.err;
    EXPECT_EQ(outsideFiles(), before);
    EXPECT_EQ(readFile(project("setup.sh")), script);
    EXPECT_EQ(readFile(project("state.ini")), "[Vexo Archive]\nsound = on\n");
  }
  // What a project may write still works, and --dry-run only says it.
  const Outcome kept =
      run("", scriptSections("Script_1", "OnLoad", {"SaveToFile;path = state.ini;key = lang;value = de"}), 1);
  expectShown(kept);
  // The accepted write puts lang = de before the existing sound = on and ends every line with
  // \r\n.
  EXPECT_EQ(readFile(project("state.ini")), "[Vexo Archive]\r\nlang = de\r\nsound = on\r\n");
  // Under --dry-run the write is only reported on standard error, with the full path, section and
  // line, and the file still holds lang = de.
  const Outcome dry =
      run("", scriptSections("Script_1", "OnLoad", {"SaveToFile;path = state.ini;key = lang;value = fr"}), 1,
          {QStringLiteral("--dry-run")});
  expectShown(dry);
  EXPECT_NE(dry.err.find("dry-run: write \"" + project("state.ini") + "\" \"[Vexo Archive]\" \"lang = fr\""),
            std::string::npos)
      << dry.err;
  EXPECT_EQ(readFile(project("state.ini")), "[Vexo Archive]\r\nlang = de\r\nsound = on\r\n");
}

// If the planted value were read into v, ShellExecute and LaunchHtml would print it in their
// dry-run lines, so the absence of "planted" on standard error shows it was never read.
TEST_F(HostileProject, ATemporaryFolderThatIsNotTheUsersAloneIsNotUsed) {
  // Someone made the folder first, open to all, and planted a value in it.
  std::filesystem::create_directories(temporary());
  ::chmod(temporary().c_str(), 0777);
  std::ofstream(temporary() + "/choice.mvs") << "[Vexo Archive]\nk = planted\n";
  const std::string scripts =
      scriptSections("Script_1", "OnLoad",
                     {"SetVariable;varName = v;valueType = 8;value = mine",
                      "ReadFromFile;useTemDir = true;path = choice;key = k;variable = v",
                      "ShellExecute;path = |v|", "LaunchHtml;path = http://example.com/|v|",
                      "SaveToFile;useTemDir = true;path = choice;key = k;value = written"});
  const Outcome result = run("", scripts, 1, {QStringLiteral("--dry-run")});
  expectShown(result);
  EXPECT_EQ(result.err.find("planted"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("is open to others"), std::string::npos) << result.err;
  EXPECT_EQ(readFile(temporary() + "/choice.mvs"), "[Vexo Archive]\nk = planted\n");
  // Only root can chown a folder to another user, so the second half runs only as root; 4321 just
  // has to differ from the test's own ids.
  if (::geteuid() == 0) {
    // A folder closed to others but owned by someone else is refused too.
    ::chmod(temporary().c_str(), 0700);
    ASSERT_EQ(::chown(temporary().c_str(), 4321, 4321), 0);
    const Outcome owned = run("", scripts, 1, {QStringLiteral("--dry-run")});
    expectShown(owned);
    EXPECT_EQ(owned.err.find("planted"), std::string::npos) << owned.err;
    EXPECT_NE(owned.err.find("belongs to someone else"), std::string::npos) << owned.err;
  }
}

// In the first case each R call adds one to n and calls R twice, so the calls double at every
// level. In the second, s doubles on every call, from 8 characters to 16, 32 and on. In the third,
// the path has ten levels of wildcards under /. Only the first must say "was stopped"; the other
// two must only end by themselves within the time and memory limits.
TEST_F(HostileProject, ScriptsThatWouldRunForEverAreStopped) {
  const struct {
    const char* name;
    std::string scripts;
    const char* told;  // empty: nothing needs saying
  } cases[] = {
      {"calls doubling without end",
       scriptSections(
           "Script_1", "OnLoad",
           {"SetVariable;varName = n;valueType = 3;value = 0", "ExecuteGlobalScript;scriptName = R"}) +
           scriptSections("Script_2", "R",
                          {"Modify Variable;mainOp = Plus;targetVar = n;valueType = 3;value = 1",
                           "ExecuteGlobalScript;scriptName = R", "ExecuteGlobalScript;scriptName = R"}),
       "was stopped"},
      {"a text doubling without end",
       scriptSections(
           "Script_1", "OnLoad",
           {"SetVariable;varName = s;valueType = 8;value = abcdefgh", "ExecuteGlobalScript;scriptName = R"}) +
           scriptSections("Script_2", "R",
                          {"Modify Variable;mainOp = Plus;targetVar = s;srcVar = s",
                           "ExecuteGlobalScript;scriptName = R"}),
       ""},
      {"wildcards in every folder",
       scriptSections("Script_1", "OnLoad", {"IF/WHILE Statement;path = /*/*/*/*/*/*/*/*/*/*/x", kEndIf}) +
           scriptSections("Script_2", "unused", {}),
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case declares two scripts, which is why the wildcard case carries an empty "unused"
    // one.
    const Outcome result = run("", c.scripts, 2);
    expectShown(result);
    if (*c.told) EXPECT_NE(result.err.find(c.told), std::string::npos) << result.err;
  }
}

// Every element picture, the watermark, the icon, PlaySound, ReadFromFile and the wildcard pipe.*
// point at a FIFO; the page must still show within the limit, so none of these may open a pipe and
// block on it.
TEST_F(HostileProject, PipesNamedAsFilesAreRefusedAsMissingFiles) {
  const std::string elements =
      "[Element_1]\ntype = Image\nsrc = pipe.gif\ntext = gif\nwidth = 40\nheight = 20\n"
      "[Element_2]\ntype = Image\nsrc = pipe.jpg\ntext = jpg\nypos = 30\nwidth = 40\nheight = 20\n"
      "[Element_3]\ntype = ImageList\nsrc = pipe.bmp\nxpos = 60\n"
      "[Element_3_Frame_0]\nleft = 0\ntop = 0\nright = 10\nbottom = 10\n";
  const std::string scripts =
      scriptSections("Script_1", "OnLoad",
                     {"PlaySound;path = pipe.wav", "ReadFromFile;path = pipe.bmp;key = k;variable = v",
                      "IF/WHILE Statement;path = pipe.*", kEndIf});
  // The first argument adds these keys to [Main], and the element sections come after the scripts.
  const Outcome result =
      run("watermark = pipe.bmp\nicon = pipe.bmp\nnumElements = 3", scripts, 1, {}, elements);
  expectShown(result);
}

}  // namespace

namespace {

// The plug-in folder is data/autorun/controls under the run's XDG_DATA_HOME. Each case copies its
// library over the same misbehaving.so, and the message must name that file and say whether
// loading it crashed or did not finish.
TEST_F(HostileProject, PlugInsThatCrashOrHangWhileMakingTheirControlAreRefused) {
  const std::string controls = folder.file("data/autorun/controls");
  std::filesystem::create_directories(controls);
  const std::string element =
      "[Element_1]\ntype = ActiveX\ncontrolName = Misbehaving.Control\nwidth = 50\nheight = 40\n";
  const struct {
    const char* plugin;
    const char* told;
  } cases[] = {{MISBEHAVING_CRASHING, "misbehaving.so is refused: it crashed"},
               {MISBEHAVING_HANGING, "misbehaving.so is refused: it did not finish"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.plugin);
    std::filesystem::copy_file(c.plugin, controls + "/misbehaving.so",
                               std::filesystem::copy_options::overwrite_existing);
    // No page scripts: the only work in this run is making the element's control.
    const Outcome result = run("numElements = 1", "", 0, {}, element);
    expectShown(result);
    EXPECT_NE(result.err.find(c.told), std::string::npos) << result.err;
  }
}

// The library lies in the project folder and is named relative to it; with --trace, the failed
// registration shows as "RegisterActiveX -> 6", and the run still ends normally and paints its
// page.
TEST_F(HostileProject, RegisteringALibraryWhoseRegistrationCrashesFails) {
  std::filesystem::copy_file(CRASHING_REGISTRATION, project("player.so"));
  const Outcome result =
      run("", scriptSections("Script_1", "OnLoad", {"RegisterActiveX;Filename = player.so"}), 1,
          {QStringLiteral("--trace")});
  expectShown(result);
  EXPECT_NE(result.err.find("RegisterActiveX -> 6"), std::string::npos) << result.err;
}

}  // namespace
