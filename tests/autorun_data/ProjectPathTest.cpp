// Project-relative paths and the name rules of data files.

#include <gtest/gtest.h>

#include "ProjectPath.h"

using namespace autorun;

namespace {

// One table row: the project folder, a path as a project writes it, and the absolute path Resolve
// must return.
struct ResolveCase {
  const char* projectDir;
  const char* path;
  const char* resolved;
};

class ResolvePaths : public ::testing::TestWithParam<ResolveCase> {};

// The program folder is set on every run so that the row with an empty project folder shows where
// Resolve falls back to.
TEST_P(ResolvePaths, JoinRelativePathsToTheProjectFolder) {
  CProjectFolders folders;
  folders.SetProgramDir("/opt/autorun/");
  folders.SetProjectDir(GetParam().projectDir);
  EXPECT_EQ(folders.Resolve(GetParam().path), GetParam().resolved);
}

// Traced rows: backslashes turn into slashes, "." drops out and ".." removes the folder before it,
// and climbing past the root stops there, so "../../../x" from "/cd/" gives "/x". A trailing slash
// is dropped and absolute Unix paths stay, while drive-letter paths and URLs pass through
// untouched, ".." included.
INSTANTIATE_TEST_SUITE_P(
    Table, ResolvePaths,
    ::testing::Values(ResolveCase{"/cd/", "pictures/logo.bmp", "/cd/pictures/logo.bmp"},
                      ResolveCase{"/cd/", "pictures\\logo.bmp", "/cd/pictures/logo.bmp"},
                      ResolveCase{"/cd/project/", "./a/../b/./c.gif", "/cd/project/b/c.gif"},
                      ResolveCase{"/cd/", "../../../x", "/x"},
                      ResolveCase{"/cd/", "folder/", "/cd/folder"},
                      ResolveCase{"", "logo.bmp", "/opt/autorun/logo.bmp"},  // no project folder yet
                      ResolveCase{"/cd/", "/home/user/logo.bmp", "/home/user/logo.bmp"},
                      ResolveCase{"/cd/", "\\setup\\run.exe", "/setup/run.exe"},
                      ResolveCase{"/cd/", "D:\\setup\\..\\run.exe", "D:\\setup\\..\\run.exe"},
                      ResolveCase{"/cd/", "http://example.org/a/../b", "http://example.org/a/../b"}));

// changeExtension swaps only the last dot part of the final name, so "archive.tar.gz" keeps
// ".tar", and dots in folders such as "tools.d" or "cd.1" never count; an empty extension strips
// it. extensionOf keeps the dot and letter case, fileName splits at either separator, and folderOf
// keeps its trailing slash or is empty.
TEST(ProjectPath, ExtensionsAreThoseOfTheFileNameOnly) {
  EXPECT_EQ(projectpath::changeExtension("/cd/autorun.zez", ".zeb"), "/cd/autorun.zeb");
  EXPECT_EQ(projectpath::changeExtension("/cd/autorun", ".zez"), "/cd/autorun.zez");
  EXPECT_EQ(projectpath::changeExtension("/opt/tools.d/autorun", ".zez"), "/opt/tools.d/autorun.zez");
  EXPECT_EQ(projectpath::changeExtension("D:\\cd.1\\p2.zez", ""), "D:\\cd.1\\p2");
  EXPECT_EQ(projectpath::changeExtension("cd.1\\p2", ".zeb"), "cd.1\\p2.zeb");
  EXPECT_EQ(projectpath::changeExtension("archive.tar.gz", ".zez"), "archive.tar.zez");
  EXPECT_EQ(projectpath::extensionOf("/cd.1/Page2.ZEB"), ".ZEB");
  EXPECT_EQ(projectpath::extensionOf("/cd.1/autorun"), "");
  EXPECT_EQ(projectpath::fileName("D:\\cd/x\\autorun800.zeb"), "autorun800.zeb");
  EXPECT_EQ(projectpath::folderOf("/cd/x/autorun.zez"), "/cd/x/");
  EXPECT_EQ(projectpath::folderOf("autorun.zez"), "");
}

}  // namespace
