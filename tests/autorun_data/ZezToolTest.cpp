#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "MultiFileZez.h"
#include "TempDir.h"
#include "ZezArchive.h"
#include "ZezCommand.h"

using namespace autorun;

namespace {

struct ZezRun {
  int status;
  std::string out;
  std::string err;
};

ZezRun zezRun(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int status = runZez(args, out, err);
  return {status, out.str(), err.str()};
}

class ZezTool : public ::testing::Test {
 protected:
  std::string write(const std::string& name, const std::string& bytes) {
    const std::string path = dir.file(name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  TempDir dir;
};

TEST_F(ZezTool, PackedContainersReadBackLineForLinePlainAndCompressed) {
  const std::string crlf = write("autorun.zeb", "[Main]\r\ntitle = Demo\r\n\r\nnumScripts = 0");
  const std::string lf = write("Page2.zeb", "[Main]\nwidth = 640\n");
  for (const bool gzip : {false, true}) {
    const std::string out = dir.file(gzip ? "packed.gz.zez" : "packed.zez");
    std::vector<std::string> args{"pack", out, crlf, lf};
    if (gzip) args.insert(args.begin() + 2, "--gzip");
    ASSERT_EQ(zezRun(args).status, 0);

    CMultiFileZez archive;
    ASSERT_TRUE(archive.Open(out));
    ASSERT_EQ(archive.Count(), 2u);
    EXPECT_EQ(archive.At(0)->m_strEntryName, "autorun.zeb");
    EXPECT_EQ(archive.At(0)->Lines(),
              (std::vector<std::string>{"[Main]", "title = Demo", "", "numScripts = 0"}));
    EXPECT_EQ(archive.At(1)->Lines(), (std::vector<std::string>{"[Main]", "width = 640"}));

    std::string bytes;
    ASSERT_TRUE(zez::readStream(out, bytes));
    // The missing final line break is added in the file's own style.
    EXPECT_NE(bytes.find("numScripts = 0\r\n"), std::string::npos);

    const ZezRun list = zezRun({"list", out});
    EXPECT_EQ(list.status, 0);
    EXPECT_EQ(list.out, "autorun.zeb\t40\nPage2.zeb\t19\n");
    const ZezRun cat = zezRun({"cat", out, "PAGE2.ZEB"});
    EXPECT_EQ(cat.status, 0);
    EXPECT_EQ(cat.out, "[Main]\nwidth = 640\n");
    EXPECT_EQ(zezRun({"check", out}).out, out + ": 2 entries, no problems\n");
  }
}

TEST_F(ZezTool, PackRefusesFilesTheEngineCouldNotReadBack) {
  const std::string empty = write("empty.zeb", "");
  const std::string longLine = write("long.zeb", std::string(1024, 'x') + "\n");
  const std::string zero = write("zero.zeb", std::string("a\0b\n", 4));
  const std::string a = write("a.zeb", "x\n");
  std::filesystem::create_directory(dir.file("sub"));
  const std::string sameName = write("sub/A.ZEB", "y\n");
  const std::string out = dir.file("out.zez");
  const struct {
    std::vector<std::string> files;
    const char* message;
  } cases[] = {
      {{empty}, "empty.zeb: the file is empty; an entry needs at least one line"},
      {{longLine}, "line 1 is longer than 1023 bytes"},
      {{zero}, "contains a zero byte"},
      {{a, sameName}, "entry names must differ"},
      {{dir.file("missing.zeb")}, "missing.zeb: cannot read the file"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args{"pack", out};
    args.insert(args.end(), c.files.begin(), c.files.end());
    const ZezRun run = zezRun(args);
    EXPECT_EQ(run.status, 1) << c.message;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(out));
  }
  EXPECT_EQ(zezRun({"pack", out}).status, 2);
  EXPECT_EQ(zezRun({"pack", dir.file("no/folder/out.zez"), a}).status, 1);
}

TEST_F(ZezTool, CheckReportsEveryBrokenRule) {
  std::string bytes = zez::serialise({{"good.zeb", "a\n"},
                                      {"nobreak.zeb", "a"},
                                      {"notext.zeb", ""},
                                      {"dup.zeb", "x\n"},
                                      {"DUP.zeb", "y\n"},
                                      {std::string(260, 'n'), "z\n"}});
  bytes += "ZEB";
  bytes += '\x03';
  bytes += "abc";
  bytes += std::string("\x09\0\0\0", 4);
  bytes += "short";
  const std::string path = write("broken.zez", bytes);
  const ZezRun run = zezRun({"check", path});
  EXPECT_EQ(run.status, 1);
  for (const char* expected :
       {"entry 2 \"nobreak.zeb\": the last line does not end with a line break",
        "entry 3 \"notext.zeb\": the text holds no line", "warning: entry 5 \"DUP.zeb\": an earlier entry",
        "the name is longer than 259 bytes", "entry 7 \"abc\": the stream ends before the 9 bytes"}) {
    EXPECT_NE(run.out.find(expected), std::string::npos) << expected << "\n" << run.out;
  }
  EXPECT_EQ(run.out.find("good.zeb"), std::string::npos);

  const ZezRun list = zezRun({"list", path});
  EXPECT_EQ(list.status, 1);
  EXPECT_NE(list.err.find("damaged"), std::string::npos);
}

TEST_F(ZezTool, ClearErrorsForFilesThatAreNoContainers) {
  const std::string text = write("plain.txt", "hello\n");
  for (const char* command : {"list", "check"}) {
    const ZezRun run = zezRun({command, text});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "zez: " + text + ": not a project container (it does not start with \"Vexo\")\n");
  }
  EXPECT_EQ(zezRun({"list", dir.file("missing.zez")}).err, "zez: " + dir.file("missing.zez") + ": cannot read the file\n");
  const std::string good = write("good.zez", zez::serialise({{"a.zeb", "x\n"}}));
  EXPECT_EQ(zezRun({"cat", good, "b.zeb"}).err, "zez: " + good + ": no entry named b.zeb\n");
  EXPECT_EQ(zezRun({}).status, 2);
  EXPECT_EQ(zezRun({"list"}).status, 2);
  EXPECT_EQ(zezRun({"unpack", good}).status, 2);
}

}  // namespace
