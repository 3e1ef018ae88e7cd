// autorun --check: small projects with one mistake each, and the line it
// must be reported on; the demo and the minimal project have none.

#include <filesystem>
#include <fstream>

#include <QProcess>
#include <gtest/gtest.h>

#include "ProjectCheck.h"
#include "ProjectReference.h"
#include "TempDir.h"

using namespace autorun;

namespace {

// A page with a push button, to which each case adds its mistake.
std::string page(const std::string& mainKeys, const std::string& sections = {}) {
  return "[Main]\ntitle = check\nwidth = 200\nheight = 100\n" + mainKeys + "\n" + sections;
}

const std::string kButton = "[Element_1]\ntype = Image\nid = ok\ntext = OK\nwidth = 50\nheight = 20\n";

std::string script(const std::string& section, const std::string& event, const std::string& item) {
  return "[" + section + "]\nname = " + event + "\nnumScriptItems = 1\n[" + section + "_ScriptItem_1]\n" + item + "\n";
}

// One row of the table. The name becomes the test's suffix, so it must be unique and use only
// letters, digits and underscores, as gtest requires.
struct CheckCase {
  const char* name;
  std::string text;                 // of p.zeb
  // The order and number of lines count, since the whole vector is compared with EXPECT_EQ.
  std::vector<std::string> report;  // "LINE: error: message", {DIR} for the project's folder
};

// Has no state of its own: each CheckCase runs as a separate test with its own temporary folder.
class ProjectChecks : public ::testing::TestWithParam<CheckCase> {};

TEST_P(ProjectChecks, ReportTheMistakeOnItsLine) {
  TempDir dir;
  const std::string folder = dir.file("project");
  std::filesystem::create_directories(folder);
  // Binary mode writes the case's bytes unchanged, so the line lengths the check measures (1108 in
  // longLine) are exactly those of the text.
  std::ofstream(folder + "/p.zeb", std::ios::binary) << GetParam().text;
  // A second page makes "page2.zeb" the existing page that the missingPage case suggests. Its own
  // findings are skipped below.
  std::ofstream(folder + "/page2.zeb", std::ios::binary) << page("");
  CProjectCheck check;
  // When Run returns false the case stops here and prints Failure(), since there are no findings
  // to compare.
  ASSERT_TRUE(check.Run(folder + "/p.zeb")) << check.Failure();
  std::vector<std::string> report;
  for (const CProjectCheck::Finding& finding : check.Findings()) {
    // Findings are matched to p.zeb by comparing the exact path string.
    if (finding.file != folder + "/p.zeb") continue;
    // Drops the path and the single character that follows it from the finding's text, which
    // leaves "LINE: kind: message".
    std::string line = finding.Text().substr(finding.file.size() + 1);
    // Each pass replaces one occurrence and searches again from the start, until the folder's path
    // appears nowhere in the line.
    for (size_t at; (at = line.find(folder)) != std::string::npos;) line.replace(at, folder.size(), "{DIR}");
    report.push_back(line);
  }
  EXPECT_EQ(report, GetParam().report);
  // Warnings alone must leave Errors() at zero, and any ": error: " line must make it positive.
  // Errors() also counts page2.zeb, which therefore has to stay free of errors.
  const bool errors = std::any_of(GetParam().report.begin(), GetParam().report.end(),
                                  [](const std::string& line) { return line.find(": error: ") != std::string::npos; });
  EXPECT_EQ(check.Errors() > 0, errors);
}

// Each row ends up named like Table/ProjectChecks.ReportTheMistakeOnItsLine/missingPage.
INSTANTIATE_TEST_SUITE_P(
    Table, ProjectChecks,
    ::testing::Values(
        CheckCase{"clean", page("numElements = 1", kButton), {}},
        CheckCase{"elementType",
                  page("numElements = 2", kButton + "[Element_2]\ntype = Imgae\ntext = B\n"),
                  {"13: error: there is no element type \"Imgae\" (did you mean \"Image\"?): the page makes no element "
                   "for it, and every element after it reads the section numbered one lower than its own"}},
        CheckCase{"noBlanks", page("numElements = 1", kButton + "height=30\n"),
                  {"12: error: the engine never reads this key: write \"key = value\" with one blank on each side of "
                   "'='"}},
        CheckCase{"unknownKey", page("numElements = 1", kButton + "widht = 60\n"),
                  {"12: error: the Image element has no key \"widht\" (did you mean \"width\"?): the engine never reads it"}},
        CheckCase{"unknownSection", page("numElements = 1", "[Elemnt_1]\ntype = Image\n"),
                  {"5: warning: numElements is 1, but there is no [Element_1]",
                   "6: error: the engine never reads [Elemnt_1] (did you mean [Element_1]?)"}},
        CheckCase{"missingPicture", page("numElements = 1", kButton + "src = logo.bmp\n"),
                  {"12: error: the picture \"logo.bmp\" is not in the project (looked for at {DIR}/logo.bmp)"}},
        CheckCase{"missingSound",
                  page("numScripts = 1", script("Script_1", "OnLoad", "name = PlaySound\npath = click.wav")),
                  {"11: error: the sound \"click.wav\" is not in the project (looked for at {DIR}/click.wav)"}},
        CheckCase{"missingPage",
                  page("numScripts = 1",
                       script("Script_1", "OnLoad", "name = InternalCommand\ncommand = ChangePage\nparameters = page3")),
                  {"12: error: the page \"page3\" is not in the project: there is no data file \"page3.zeb\" (did you "
                   "mean \"page2.zeb\"?)"}},
        CheckCase{"frameOutOfRange",
                  page("numElements = 2", "[Element_1]\ntype = ImageList\nframe = 2\n[Element_1_Frame_0]\nleft = 0\n"
                                          "top = 0\nright = 10\nbottom = 10\n" + kButton.substr(0, 0) +
                                              "[Element_2]\ntype = Text\ntext = after\n"),
                  {"8: error: frame 2 does not exist (the frames are 0 to 0): this image list and every element after "
                   "it are not loaded"}},
        CheckCase{"undefinedId",
                  page("numElements = 1\nnumScripts = 1",
                       kButton + script("Script_1", "OnLoad", "name = SetProperty\ncontrolId = oops\nproperty = xpos\n"
                                                              "valueType = 3\nvalue = 5")),
                  {"18: error: no element of this page has the id \"oops\""}},
        CheckCase{"unfiredScript",
                  page("numElements = 1", kButton + "numScripts = 1\n" +
                                              script("Element_1_Script_1", "OnMouseUpp", "name = ELSE Statement")),
                  {"14: warning: no event runs the script \"OnMouseUpp\" of [Element_1] (did you mean \"OnMouseUp\"?)"}},
        CheckCase{"utf8", page("numElements = 1", kButton + "name = Gr\xC3\xBC\xC3\x9F" "e\n"),
                  {"12: warning: the text is UTF-8, but the engine reads Windows-1252: \"\xC3\xBC\" shows as "
                   "\"\xC3\x83\xC2\xBC\"; save the file as Windows-1252"}},
        CheckCase{"longLine", page("numElements = 1", kButton + "name = " + std::string(1100, 'n') + "\n"),
                  {"12: warning: the line is 1108 bytes long with its line break: the engine reads its first 1023 "
                   "bytes as one line and the rest as lines of their own",
                   "12: warning: the engine ignores this line: it is no \"key = value\" line"}},
        CheckCase{"capitalTrue", page("mouseMove = TRUE"),
                  {"5: error: \"mouseMove\" = \"TRUE\" reads as false: only the word true, in lower case, is true"}},
        CheckCase{"hexInDecimal", page("numElements = 0x1", kButton),
                  {"5: error: \"numElements\" = \"0x1\" is hexadecimal, but the engine reads this key in decimal: it "
                   "reads 0",
                   "6: warning: the engine never reads [Element_1]: no count (numElements, numScripts, "
                   "numScriptItems) reaches it"}},
        CheckCase{"itemType",
                  page("numScripts = 1", script("Script_1", "OnLoad", "name = ShellExecut\npath = x")),
                  {"10: error: there is no script item \"ShellExecut\" (did you mean \"ShellExecute\"?): the script "
                   "runs without it"}},
        CheckCase{"missingControl",
                  page("numElements = 1", "[Element_1]\ntype = ActiveX\ncontrolName = Foo.Bar\nwidth = 10\nheight = 10\n"),
                  {"8: error: no control is made for \"Foo.Bar\": it is not built in, no control plug-in declares it, "
                   "and it names no file; the element stays an empty area"}},
        CheckCase{"capitalCenter", page("numElements = 1", "[Element_1]\ntype = Text\ntext = t\njustification = Center\n"),
                  {"9: warning: \"justification\" = \"Center\" is none of the words the engine tells apart (left, "
                   "center, right): left, center or right, exactly (\"Center\" is left)"}},
        CheckCase{"noMain", "[Main] \ntitle = x\n",
                  {"1: error: the data file has no [Main] section: the page and the window take their defaults",
                   "1: error: the engine does not take this line for a section header: it must end with ']' (no blanks "
                   "after it)",
                   "2: warning: the line is before the first section: the engine never reads it"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Run is given a folder for the minimal project, but a .zez archive for each demo.
TEST(ProjectCheck, TheMinimalProjectAndTheDemoAreClean) {
  TempDir dir;
  std::filesystem::create_directories(dir.file("mine"));
  std::ofstream(dir.file("mine/mine.zeb"), std::ios::binary) << minimalProject("mine");
  CProjectCheck minimal;
  ASSERT_TRUE(minimal.Run(dir.file("mine")));
  // gtest streams the message only when the expectation fails, so front() is read only when there
  // is at least one finding.
  EXPECT_TRUE(minimal.Findings().empty()) << minimal.Findings().front().Text();
  // Every finding of a demo becomes a separate failure that names the demo, so one run lists them
  // all instead of stopping at the first.
  for (const char* demo : {"autorun.zez", "shaped.zez", "appbar.zez"}) {
    CProjectCheck check;
    // An ASSERT inside the loop ends the whole test at the first demo that cannot be checked, and
    // the demos after it are not checked.
    ASSERT_TRUE(check.Run(std::string(DEMO_PROJECTS "/") + demo)) << check.Failure();
    for (const CProjectCheck::Finding& finding : check.Findings()) ADD_FAILURE() << demo << ": " << finding.Text();
  }
}

}  // namespace

namespace {

TEST(ProjectReference, IsTheOneTheProgramPrints) {
  // The plain == keeps gtest from printing both documents on a mismatch, so the message shows only
  // the command that rewrites the file.
  EXPECT_TRUE(readFile(AUTHORS_REFERENCE) == projectReference())
      << "docs/autorun-projects.md is printed by: autorun --reference > docs/autorun-projects.md";
}

}  // namespace
