// Choosing a project's data file, packed or not, stepping through its pages,
// and the guard against pages that send each other on without end.

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "ProjectNavigator.h"
#include "ProjectPath.h"
#include "TempDir.h"
#include "ZezArchive.h"

using namespace autorun;

namespace {

// The screen width for every Start and Select. Names ending in 1024 win, so start1024.zeb is
// chosen over start.zeb.
constexpr int kWidth = 1024;

void writeText(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// A minimal page whose [Main] title shown() reads back.
std::string page(const std::string& title) { return "[Main]\ntitle = " + title + "\n"; }

class Navigator : public ::testing::Test {
 protected:

  // The title of the page chosen after starting on the project; "<none>" when none.
  std::string startOn(const std::string& project) {
    // The program sits at bin/autorun under the temporary folder.
    if (!navigator.Start(project, dir.file("bin/autorun"), kWidth)) return "<none>";
    return shown();
  }
  std::string shown() {
    const CDataFile* data = navigator.Choose();
    std::string title = "<none>";
    if (data) data->GetString("Main", "title", title);
    return title;
  }

  TempDir dir;
  // Declared before navigator, so it is constructed first and can be passed to navigator's
  // constructor.
  CProjectFolders folders;
  CProjectNavigator navigator{folders};
};

// An unpacked project: pages as files in a folder whose name has a dot.
class UnpackedProject : public Navigator {
 protected:
  UnpackedProject() {
    writeText(dir.file("cd.1/start.zeb"), page("start"));
    writeText(dir.file("cd.1/start1024.zeb"), page("start wide"));
    writeText(dir.file("cd.1/page2.zeb"), page("second"));
    // Not a .zeb file, so it must not count as a page.
    writeText(dir.file("cd.1/notes.txt"), page("not a page"));
  }
};

TEST_F(UnpackedProject, RunsFromItsDataFileOrItsFolderPreferringTheScreenWidth) {
  // Starting on start.zeb at width 1024 shows start1024.zeb. ProjectDir keeps a trailing slash.
  EXPECT_EQ(startOn(dir.file("cd.1/start.zeb")), "start wide");
  EXPECT_EQ(folders.ProjectDir(), dir.file("cd.1/"));
  EXPECT_TRUE(navigator.Unpacked());
  EXPECT_EQ(navigator.Archive().Count(), 3u);  // the .zeb files only

  CProjectNavigator second(folders);
  // An empty program path is accepted when a project is given. page2.zeb has no 1024 variant, so
  // it is shown itself.
  ASSERT_TRUE(second.Start(dir.file("cd.1/page2.zeb"), "", kWidth));
  EXPECT_EQ(second.Choose()->m_strEntryName, "page2.zeb");

  // A folder starts on the page named after it, else on its first page.
  writeText(dir.file("cd.1/cd.zeb"), page("named after the folder"));
  CProjectNavigator folder(folders);
  // The folder cd.1 leads to cd.zeb: the part after the dot is dropped.
  ASSERT_TRUE(folder.Start(dir.file("cd.1") + "/", "", kWidth));
  EXPECT_EQ(folder.Choose()->m_strEntryName, "cd.zeb");
  EXPECT_EQ(folders.ProjectDir(), dir.file("cd.1/"));
}

TEST_F(UnpackedProject, ChangesPagesAmongTheFilesAndStepsThroughThemInNameOrder) {
  ASSERT_EQ(startOn(dir.file("cd.1/page2.zeb")), "second");
  // "START" matches start.zeb regardless of case and without its extension, and the width then
  // prefers start1024.zeb.
  ASSERT_TRUE(navigator.Select("START", kWidth));
  EXPECT_EQ(shown(), "start wide");
  ASSERT_TRUE(navigator.Select("page2.zeb", kWidth));
  EXPECT_EQ(shown(), "second");
  // page2.zeb, start.zeb, start1024.zeb: the next page's name still prefers the screen width.
  ASSERT_EQ(navigator.Next()->m_strEntryName, "start.zeb");
  ASSERT_TRUE(navigator.Select(navigator.Next()->m_strEntryName, kWidth));
  EXPECT_EQ(navigator.Choose()->m_strEntryName, "start1024.zeb");
  // From start1024.zeb, Next wraps back to page2.zeb.
  EXPECT_EQ(navigator.Next()->m_strEntryName, "page2.zeb");
  EXPECT_EQ(navigator.Prev()->m_strEntryName, "start.zeb");
  // Selecting an absent page still returns true. Choose gives nullptr and LastFailure names the
  // cause.
  ASSERT_TRUE(navigator.Select("missing", kWidth));
  EXPECT_EQ(navigator.Choose(), nullptr);
  EXPECT_EQ(navigator.LastFailure(), CProjectNavigator::Failure::PageMissing);
}

TEST_F(UnpackedProject, ReadsTheFilesAgainWhenAskedAndKeepsThePage) {
  ASSERT_EQ(startOn(dir.file("cd.1/page2.zeb")), "second");
  writeText(dir.file("cd.1/page2.zeb"), page("second, edited"));
  writeText(dir.file("cd.1/page3.zeb"), page("third"));
  // Reread picks up the edited page2.zeb and the new page3.zeb, and stays on page2.
  ASSERT_TRUE(navigator.Reread(kWidth));
  EXPECT_EQ(shown(), "second, edited");
  EXPECT_EQ(navigator.Archive().Count(), 4u);
}

TEST_F(Navigator, ContainersBesideTheProgramAndTheirEntries) {
  std::filesystem::create_directories(dir.file("bin.d"));
  ASSERT_TRUE(zez::writeFile(dir.file("bin.d/autorun.zez"),
                             zez::serialise({{"autorun.zeb", page("program's")}, {"page2.zeb", page("second")}}), false));
  CProjectNavigator program(folders);
  // The folder's dot is no extension: the archive is autorun.zez beside the program.
  ASSERT_TRUE(program.Start("", dir.file("bin.d/autorun"), kWidth));
  EXPECT_EQ(program.Choose()->m_strEntryName, "autorun.zeb");
  EXPECT_FALSE(program.Unpacked());
  CProjectNavigator entry(folders);
  // A word without a path is taken as an entry name in the container beside the program.
  ASSERT_TRUE(entry.Start("PAGE2", dir.file("bin.d/autorun"), kWidth));
  EXPECT_EQ(entry.Choose()->m_strEntryName, "page2.zeb");
}

struct FailureCase {
  const char* name;
  const char* file;         // written with the text below, when not empty
  const char* text;
  const char* project;      // the command-line word
  CProjectNavigator::Failure failure;
  const char* subject;      // ends the path or name that failed
};

class NavigatorFailures : public Navigator, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(NavigatorFailures, SayWhatWasMissing) {
  const FailureCase& c = GetParam();
  // An empty file field means nothing is written.
  if (*c.file) writeText(dir.file(c.file), c.text);
  // An empty project word reaches Start as "", so the container beside the program is looked for.
  const std::string project = *c.project ? dir.file(c.project) : "";
  // Start may succeed yet choose no page. Either way, LastFailure and Subject must describe the
  // failure.
  if (navigator.Start(project, dir.file("bin/autorun"), kWidth)) EXPECT_EQ(navigator.Choose(), nullptr);
  EXPECT_EQ(navigator.LastFailure(), c.failure);
  EXPECT_TRUE(navigator.Subject().ends_with(c.subject)) << navigator.Subject();
}

INSTANTIATE_TEST_SUITE_P(
    Table, NavigatorFailures,
    ::testing::Values(FailureCase{"missing", "", "", "missing.zez", CProjectNavigator::Failure::NotFound, "missing.zez"},
                      FailureCase{"nothing", "", "", "", CProjectNavigator::Failure::NoProject, "bin/autorun.zez"},
                      FailureCase{"noSections", "x.zez", "title = x\n", "x.zez", CProjectNavigator::Failure::Unreadable, "x.zez"},
                      FailureCase{"damaged", "x.zez", "Vexo\xFF\xFF", "x.zez", CProjectNavigator::Failure::Unreadable, "x.zez"},
                      FailureCase{"emptyFolder", "empty/readme.txt", "[Main]\n", "empty", CProjectNavigator::Failure::Unreadable, "empty"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProjectNavigatorChain, FollowsPageChangesOnlySoFarUntilTheUserActs) {
  CProjectFolders folders;
  CProjectNavigator navigator(folders);
  // Page changes are followed kMaxChainedPageChanges times. The next gives one StopWithNotice,
  // then Stop until UserActed resets the count.
  for (int i = 0; i < CProjectNavigator::kMaxChainedPageChanges; ++i)
    ASSERT_EQ(navigator.FollowPageChange(), CProjectNavigator::Chain::Follow);
  EXPECT_EQ(navigator.FollowPageChange(), CProjectNavigator::Chain::StopWithNotice);
  EXPECT_EQ(navigator.FollowPageChange(), CProjectNavigator::Chain::Stop);
  navigator.UserActed();
  EXPECT_EQ(navigator.FollowPageChange(), CProjectNavigator::Chain::Follow);
}

TEST(PlainDataFiles, ReadLineForLineAsTheEntryOfAContainerWould) {
  TempDir dir;
  // The text holds a CRLF, an empty line, a 1500-character line, a zero byte and a last line
  // without a break.
  const std::string text = "[Main]\r\n\r\nlong = " + std::string(1500, 'x') + "\nzero = a" + std::string(1, '\0') +
                           "b\nlast = no line break";
  writeText(dir.file("page.zeb"), text);
  CDataFile plain;
  ASSERT_TRUE(plain.LoadPlainFile(dir.file("page.zeb")));
  EXPECT_EQ(plain.m_strEntryName, "page.zeb");
  std::string entry;
  // The tool refuses zero bytes, hence packing by hand below.
  ASSERT_EQ(zez::entryText(text, entry), "the file contains a zero byte");
  // Packed by hand, past the tool's refusal of zero bytes.
  ASSERT_TRUE(zez::writeFile(dir.file("page.zez"), zez::serialise({{"page.zeb", text + "\n"}}), false));
  CMultiFileZez packed;
  // Open's result is not checked here; the entry count is what matters.
  packed.Open(dir.file("page.zez"));
  ASSERT_EQ(packed.Count(), 1u);
  EXPECT_EQ(plain.Lines(), packed.At(0)->Lines());
}

}  // namespace
