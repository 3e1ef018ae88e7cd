#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "FileSizeLimit.h"
#include "SafeWrite.h"
#include "TempDir.h"

using namespace safewrite;
namespace fs = std::filesystem;

namespace {

size_t filesIn(const std::string& folder) {
  return static_cast<size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

TEST(SafeWrite, ReplacesTheFileKeepingItsPermissionsAndTouchesNothingElse) {
  TempDir dir;
  const std::string path = dir.file("out.zez");
  std::ofstream(path) << "old";
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // A file of the user's that only happens to be called like a temporary file.
  std::ofstream(path + ".tmp") << "unrelated";

  ASSERT_TRUE(WriteFileSafely(path, "new"));
  EXPECT_EQ(readFile(path), "new");
  EXPECT_EQ(fs::status(path).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(readFile(path + ".tmp"), "unrelated");
  EXPECT_EQ(filesIn(dir.file("")), 2u);
}

TEST(SafeWrite, ANewPrivateFileIsNeverReadableByOthersAnOldOneKeepsItsMode) {
  TempDir dir;
  const std::string path = dir.file("cookies.txt");
  ASSERT_TRUE(WriteFileSafely(path, "first", nullptr, 0600));
  EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_TRUE(WriteFileSafely(path, "second", nullptr, 0600));
  EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(SafeWrite, AFailedWriteKeepsTheOldFileRemovesItsTemporaryAndSaysWhy) {
  TempDir dir;
  const std::string path = dir.file("out.zez");
  std::ofstream(path) << "old";
  std::string why;
  {
    const FileSizeLimit full(4);
    EXPECT_FALSE(WriteFileSafely(path, "longer than the disk has room for", &why));
  }
  EXPECT_EQ(why, "File too large");
  EXPECT_EQ(readFile(path), "old");
  EXPECT_EQ(filesIn(dir.file("")), 1u);

  EXPECT_FALSE(WriteFileSafely(dir.file("no/such/folder.zez"), "x", &why));
  EXPECT_EQ(why, "No such file or directory");
}

}  // namespace
