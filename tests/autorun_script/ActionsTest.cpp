/*
 * Runs the script actions that reach outside the program through ActionTest, where each effect
 * becomes a line in the recorded log instead of happening. A table pairs items with the exact
 * lines they must log, covering paths resolved against the project folder, variable and registry
 * lookups, parameters and control registration. Other tests put marks before and after an action
 * to see whether a failure stops the script, and check what happens with no services, no page, or
 * window commands sent to a recording window.
 */
#include <filesystem>
#include <fstream>

#include "ActionFixture.h"
#include "ProgramActions.h"
#include "WindowCommands.h"

using namespace autorun;

namespace {

using V = CVariant;
using Lines = std::vector<std::string>;

// One row of the effect table: a label shown on failure, the script item, and every log line it
// must produce, in order; an empty list means the action asks for nothing.
struct EffectCase {
  const char* what;
  std::string item;
  Lines expected;
};

TEST_F(ActionTest, ActionsAskTheSystemForTheirEffects) {
  const std::string project = projectDir;
  setVariable("page", V::string("http://example.com/|name|.html"));
  setVariable("name", V::string("start"));
  setVariable("number", V::i4(5));
  registry.setString("Software\\Vexo", "Program", project + "setup");
  registry.setString("Software\\Vexo", "Params", "/quiet \"C:\\Program Files\\Vexo\"");
  // Folders, programs, sounds and controls are resolved against the project folder, with
  // "docs\..\pics" collapsing to "pics", while documents and html pages opened by path keep the
  // path as written. A program is told by its ".exe" ending in any letter case and gets /REGSERVER
  // or /UNREGSERVER; a .so file is called as a library. With CopyToSystem, unregistering names the
  // copy in the controls folder.
  const EffectCase cases[] = {
      {"document as written", "ShellExecute;path = readme.txt", {"open \"readme.txt\""}},
      {"address", "ShellExecute;path = http://example.com/", {"open \"http://example.com/\""}},
      {"folder resolved", "OpenFolder;path = docs\\..\\pics", {"open \"" + project + "pics\""}},
      {"html from the path", "LaunchHtml;path = index.html", {"open \"index.html\""}},
      {"html from a variable, expanded", "LaunchHtml;variableName = page;path = no.html",
       {"open \"http://example.com/start.html\""}},
      {"a variable that is no string leaves the path", "LaunchHtml;variableName = number;path = p.html",
       {"open \"p.html\""}},
      {"browser with backslashes", "LaunchInternetExplorer;path = http:\\\\example.com\\a b",
       {"open \"http://example.com/a b\""}},
      {"program with quoted parameters", "RunProgram;path = bin/setup;parameters = -x \"two words\"  last",
       {"run \"" + project + "bin/setup\" \"-x\" \"two words\" \"last\""}},
      {"a parameter never reaches a shell", "RunProgram;path = /bin/tool;parameters = a&&rm -rf b",
       {"run \"/bin/tool\" \"a&&rm\" \"-rf\" \"b\""}},
      {"program from the registry",
       "RunProgram;flag = registry;registryKey = Software\\Vexo;registryValueName = Program;"
       "paramRegistryValueName = Params",
       {"run \"" + project + "setup\" \"/quiet\" \"C:\\Program Files\\Vexo\""}},
      {"missing registry value starts nothing",
       "RunProgram;flag = registry;registryKey = Software\\Vexo;registryValueName = None",
       {}},
      {"sound resolved", "PlaySound;path = sounds/click.wav", {"play \"" + project + "sounds/click.wav\""}},
      {"message", "PostMessage;WindowClass = Vexo_MAINWND;Message = 1036;Wparam = 2;Lparam = 0x10",
       {"post \"Vexo_MAINWND\" 1036 2 16"}},
      {"registering a program", "RegisterActiveX;Filename = ctl/Player.EXE",
       {"run \"" + project + "ctl/Player.EXE\" \"/REGSERVER\""}},
      {"unregistering a program", "RegisterActiveX;Filename = player.exe;Unregister = true",
       {"run \"" + project + "player.exe\" \"/UNREGSERVER\""}},
      {"registering a library", "RegisterActiveX;Filename = ctl/player.so",
       {"call DllRegisterServer \"" + project + "ctl/player.so\""}},
      {"unregistering a copied control from the controls folder",
       "RegisterActiveX;Filename = ctl/player.so;Unregister = true;CopyToSystem = true",
       {"call DllUnregisterServer \"" + folder.file("controls") + "/player.so\""}},
  };
  // effects clears the log first, so each row is compared with its own lines only.
  for (const EffectCase& c : cases) EXPECT_EQ(effects({c.item}), c.expected) << c.what;
}

TEST_F(ActionTest, CopyToSystemCopiesTheControlAndRegistersTheCopy) {
  // The control must exist: a missing one stops the script, as the next test shows.
  std::filesystem::create_directories(projectDir);
  std::ofstream(projectDir + "player.so") << "library";
  const Lines expected = {"copy \"" + projectDir + "player.so\" \"" + folder.file("controls") + "/player.so\"",
                          "call DllRegisterServer \"" + folder.file("controls") + "/player.so\""};
  EXPECT_EQ(effects({"RegisterActiveX;Filename = player.so;CopyToSystem = true", mark("after")}), expected);
  EXPECT_EQ(MarkItem::log, Lines{"after"});
}

TEST_F(ActionTest, FailedRegistrationsStopTheScript) {
  // The first two rows fail before any registration is asked for, so the recording system's answer
  // stays true for them.
  const struct {
    const char* what;
    std::string item;
    bool works;
  } cases[] = {
      {"no file name", "RegisterActiveX;Filename = ", true},
      {"a control to copy that is missing", "RegisterActiveX;Filename = gone.so;CopyToSystem = true", true},
      {"a program that does not start", "RegisterActiveX;Filename = player.exe", false},
      {"a library that fails", "RegisterActiveX;Filename = player.so", false},
  };
  for (const auto& c : cases) {
    services.registrationWorks = c.works;
    // run returns the marks that ran; getting only "before" means the failing item ended the
    // script.
    EXPECT_TRUE(run({mark("before"), c.item, mark("after")}) == Lines{"before"}) << c.what;
  }
}

TEST_F(ActionTest, ADragTakesTheFullPathOfAFileThatExists) {
  std::filesystem::create_directories(projectDir);
  std::ofstream(projectDir + "brochure.pdf") << "%PDF";
  registry.setString("Software\\Vexo", "Brochure", projectDir + "brochure.pdf");
  EXPECT_EQ(effects({"DragFile;path = brochure.pdf"}), Lines{"drag \"" + projectDir + "brochure.pdf\""});
  EXPECT_EQ(effects({"DragFile;flag = registry;registryKey = Software\\Vexo;registryValueName = Brochure"}),
            Lines{"drag \"" + projectDir + "brochure.pdf\""});
  // A file that does not exist logs no drag, yet the script still reaches "after".
  EXPECT_EQ(effects({"DragFile;path = missing.pdf", mark("after")}), Lines{});
  EXPECT_EQ(MarkItem::log, Lines{"after"});
}

TEST_F(ActionTest, WithoutASystemNothingHappensAndScriptsGoOn) {
  // With no services every action is skipped, logging nothing, writing no file and never stopping
  // the script.
  context.SetServices(nullptr);
  const Lines items = {"ShellExecute;path = a", "RunProgram;path = b", "PlaySound;path = c",
                       "PostMessage;WindowClass = x", "DragFile;path = d", "RegisterActiveX;Filename = e.so",
                       "SaveToFile;useTemDir = true;path = nothing;key = k;value = v", mark("after")};
  EXPECT_EQ(effects(items), Lines{});
  EXPECT_EQ(MarkItem::log, Lines{"after"});
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::temp_directory_path() / "nothing.mvs"));
}

TEST_F(ActionTest, ExecuteGlobalScriptRunsThePageScriptBeforeGoingOn) {
  // Two scripts are named "Other"; only the first runs, and it runs to its end before "c", inside
  // the calling script.
  loadPage(scriptText(1, "Run", {mark("a"), "ExecuteGlobalScript;scriptName = Other", mark("c")}) +
               scriptText(2, "Other", {mark("b")}) + scriptText(3, "Other", {mark("second Other")}),
           3);
  MarkItem::log.clear();
  page->FireEvent("Run");
  EXPECT_EQ(MarkItem::log, (Lines{"a", "b", "c"}));
}

TEST_F(ActionTest, ExecuteGlobalScriptWithoutAPageStopsTheScript) {
  data = CDataFile::FromText(scriptText(1, "PreLoad", {"ExecuteGlobalScript;scriptName = Other", mark("after")}));
  context.SetPage(nullptr);
  // With no page to look the name up in, the PreLoad script stops at ExecuteGlobalScript and
  // "after" never runs.
  CScript::RunPreLoadScripts(data, context);
  EXPECT_EQ(MarkItem::log, Lines{});
}

// What a window was asked to do.
class RecordingWindow : public CWindowCommands {
 public:
  void PostClose() override { requests.push_back("close"); }
  void PostChangePage(const std::string& project) override { requests.push_back("change page " + project); }
  void PostNextPage() override { requests.push_back("next"); }
  void PostPrevPage() override { requests.push_back("prev"); }
  void Minimize() override { requests.push_back("minimize"); }
  Lines requests;
};

TEST_F(ActionTest, InternalCommandsExitOnlyExactlyThePagesInAnyCase) {
  RecordingWindow window;
  context.SetWindow(&window);
  // Only "Exit" in exactly that case asks to close; the page commands and "minimize" match in any
  // case, ChangePage takes the parameters "second" as the project, and unknown commands ask for
  // nothing. Every command lets the script go on.
  const struct {
    const char* command;
    Lines requests;
  } cases[] = {
      {"Exit", {"close"}},
      {"exit", {}},
      {"EXIT", {}},
      {"ChangePage", {"change page second"}},
      {"changepage", {"change page second"}},
      {"CHANGEPAGE", {"change page second"}},
      {"nextPage", {"next"}},
      {"PREVPAGE", {"prev"}},
      {"minimize", {"minimize"}},
      {"Quit", {}},
  };
  for (const auto& c : cases) {
    window.requests.clear();
    EXPECT_EQ(run({std::string("InternalCommand;command = ") + c.command + ";parameters = second", mark("after")}),
              Lines{"after"});
    EXPECT_EQ(window.requests, c.requests) << c.command;
  }
  // Unset before the local window goes out of scope, so the context keeps no pointer to it.
  context.SetWindow(nullptr);
}

TEST(RunProgramParameters, SplitIntoWords) {
  // A space or tab ends a word; a quote switches to a span where whitespace is kept, and quotes
  // are dropped even inside a word, so pre"fix and"post is one word. Two quotes alone give one
  // empty word, and shell characters stay plain text.
  const struct {
    const char* text;
    Lines words;
  } cases[] = {
      {"", {}},
      {"  \t ", {}},
      {"a b\tc", {"a", "b", "c"}},
      {"\"C:\\Program Files\\x\" /s", {"C:\\Program Files\\x", "/s"}},
      {"pre\"fix and\"post", {"prefix andpost"}},
      {"\"\"", {""}},
      {"$(reboot) `x` |y", {"$(reboot)", "`x`", "|y"}},
  };
  for (const auto& c : cases) EXPECT_EQ(CRunProgramAction::SplitParameters(c.text), c.words) << c.text;
}

}  // namespace
