#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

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

// A save through a link writes the file the link leads to, in that file's
// folder and keeping its mode; the links stay links.
TEST(SafeWrite, WritesThroughSymbolicLinks) {
  TempDir dir;
  fs::create_directories(dir.file("real"));
  fs::create_directories(dir.file("links"));
  const std::string real = dir.file("real/Stapel.et2");
  std::ofstream(real) << "old";
  fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // A relative link to the file, and an absolute link to that link.
  fs::create_symlink("../real/Stapel.et2", dir.file("links/relative.et2"));
  fs::create_symlink(dir.file("links/relative.et2"), dir.file("absolute.et2"));
  // A link whose file does not exist yet: the save makes it.
  fs::create_symlink("real/neu.et2", dir.file("dangling.et2"));

  EXPECT_EQ(ResolveLinks(dir.file("absolute.et2")), dir.file("links/../real/Stapel.et2"));
  ASSERT_TRUE(WriteFileSafely(dir.file("absolute.et2"), "new"));
  ASSERT_TRUE(WriteFileSafely(dir.file("dangling.et2"), "made"));

  EXPECT_TRUE(fs::is_symlink(dir.file("absolute.et2")));
  EXPECT_TRUE(fs::is_symlink(dir.file("links/relative.et2")));
  EXPECT_TRUE(fs::is_symlink(dir.file("dangling.et2")));
  EXPECT_EQ(readFile(real), "new");
  EXPECT_EQ(readFile(dir.file("real/neu.et2")), "made");
  EXPECT_EQ(fs::status(real).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(filesIn(dir.file("real")), 2u);
  EXPECT_EQ(filesIn(dir.file("links")), 1u);
}

// A save killed before it finished leaves its temporary file; the next save
// of that file removes it, but not the file of a save still running, nor
// files of other names.
TEST(SafeWrite, TheNextSaveRemovesWhatAKilledSaveLeftBehind) {
  TempDir dir;
  const std::string path = dir.file("X.et2");
  std::ofstream(path) << "old";
  std::ofstream(dir.file("Y.et2.0badf00d.tmp")) << "another file's";
  std::ofstream(dir.file("X.et2.notours.tmp")) << "the user's";

  // Two savers in processes of their own: both stop halfway.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const auto saver = [&] {
    const pid_t pid = ::fork();
    if (pid == 0) {
      CSafeFile file(path);
      const bool ok = file.Open() && file.Write(std::string(200 * 1024, 'x'));
      const char c = ok ? '1' : '0';
      (void)!::write(ready[1], &c, 1);
      ::pause();
      ::_exit(0);
    }
    char c = 0;
    EXPECT_EQ(::read(ready[0], &c, 1), 1);
    EXPECT_EQ(c, '1');
    return pid;
  };
  const pid_t killed = saver();
  const pid_t running = saver();
  ::kill(killed, SIGKILL);
  ::waitpid(killed, nullptr, 0);
  EXPECT_EQ(filesIn(dir.file("")), 5u);

  ASSERT_TRUE(WriteFileSafely(path, "new"));
  EXPECT_EQ(readFile(path), "new");
  // The running save's file stays; the killed one's went.
  EXPECT_EQ(filesIn(dir.file("")), 4u);
  ::kill(running, SIGKILL);
  ::waitpid(running, nullptr, 0);
  ASSERT_TRUE(WriteFileSafely(path, "newer"));
  EXPECT_EQ(filesIn(dir.file("")), 3u);
  EXPECT_EQ(readFile(dir.file("Y.et2.0badf00d.tmp")), "another file's");
  EXPECT_EQ(readFile(dir.file("X.et2.notours.tmp")), "the user's");
  ::close(ready[0]);
  ::close(ready[1]);
}


}  // namespace
