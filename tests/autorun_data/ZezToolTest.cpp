/*
 * Drives the zez tool through runZez with string streams for standard output and error, so every
 * test can compare exit status and text exactly. pack turns text files into a container; list, cat
 * and check read one back, and CMultiFileZez opens containers for the tests to read entry by
 * entry. Exit status is 0 on success, 1 when a file or its contents fail and 2 for usage errors.
 * zez::serialise writes container bytes directly, so check can be shown entries that pack would
 * refuse.
 */
#include <algorithm>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "FileSizeLimit.h"
#include "MultiFileZez.h"
#include "TempDir.h"
#include "ZezArchive.h"
#include "ZezCommand.h"

using namespace autorun;

namespace {

// Outcome of one run: the exit status and everything written to each stream.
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
  // Writes raw bytes in binary mode, so CR LF and zero bytes reach the file as given, and returns
  // the full path.
  std::string write(const std::string& name, const std::string& bytes) {
    const std::string path = dir.file(name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  TempDir dir;
};

// Both files are packed twice, plain and with --gzip placed after OUT, and each container must
// read back the same. Lines() drops CR LF and LF alike, and cat finds an entry whatever the letter
// case of its name.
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

    // list prints name, tab and byte count; Page2.zeb is "[Main]\n" (7 bytes) and "width = 640\n"
    // (12 bytes), 19 in all.
    const ZezRun list = zezRun({"list", out});
    EXPECT_EQ(list.status, 0);
    // 40 bytes: the missing final line break is added in the file's own style, CR LF.
    EXPECT_EQ(list.out, "autorun.zeb\t40\nPage2.zeb\t19\n");
    const ZezRun cat = zezRun({"cat", out, "PAGE2.ZEB"});
    EXPECT_EQ(cat.status, 0);
    EXPECT_EQ(cat.out, "[Main]\nwidth = 640\n");
    EXPECT_EQ(zezRun({"check", out}).out, out + ": 2 entries, no problems in the container; autorun --check " + out +
                                              " checks what the entries say\n");
  }
}

// Each refused pack exits 1, names the reason on the error stream and leaves no OUT behind. Entry
// names are file names without folders, compared without regard to case, ä and Ä included, so
// files in different folders can still clash.
TEST_F(ZezTool, PackRefusesFilesTheEngineCouldNotReadBack) {
  const std::string empty = write("empty.zeb", "");
  const std::string zero = write("zero.zeb", std::string("a\0b\n", 4));
  const std::string a = write("a.zeb", "x\n");
  std::filesystem::create_directory(dir.file("sub"));
  const std::string sameName = write("sub/A.ZEB", "y\n");
  const std::string umlaut = write("\u00E4pfel.zeb", "x\n");
  const std::string sameUmlaut = write("sub/\u00C4PFEL.ZEB", "y\n");
  const std::string out = dir.file("out.zez");
  const struct {
    std::vector<std::string> files;
    const char* message;
  } cases[] = {
      {{empty}, "empty.zeb: the file is empty; an entry needs at least one line"},
      {{zero}, "contains a zero byte"},
      {{a, sameName}, "entry names must differ"},
      {{umlaut, sameUmlaut}, "entry names must differ"},
      {{dir.file("missing.zeb")}, "missing.zeb: cannot read the file (No such file or directory)"},
      {{a, dir.file("sub")}, "sub: is a folder, not a file"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args{"pack", out};
    args.insert(args.end(), c.files.begin(), c.files.end());
    const ZezRun run = zezRun(args);
    EXPECT_EQ(run.status, 1) << c.message;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(out));
  }
  // A target in a folder that does not exist is refused as well.
  EXPECT_EQ(zezRun({"pack", dir.file("no/folder/out.zez"), a}).status, 1);
}

// A line too long for the engine is packed anyway: pack warns on the error stream, and check
// repeats the warning on its output with status 0.
TEST_F(ZezTool, PackPacksLinesTheEngineSplitsWithAWarning) {
  // 1023 characters and the line feed: the engine's 1024-byte buffer takes the
  // characters, and the line feed arrives as an extra empty line.
  const std::string a = write("a.zeb", "x\n");
  const std::string longLine = write("long.zeb", "[Main]\n" + std::string(1023, 'x') + "\n" + std::string(2000, 'y') + "\n");
  const std::string out = dir.file("out.zez");
  const ZezRun pack = zezRun({"pack", out, a, longLine});
  EXPECT_EQ(pack.status, 0);
  EXPECT_EQ(pack.err,
            "zez: warning: entry 2 \"long.zeb\": line 2 is longer than 1023 bytes with its line break (and 1 more line) "
            "and is read as several lines\n");
  const ZezRun cat = zezRun({"cat", out, "long.zeb"});
  // The 2000 y's split into 1023 and 977; the second part fits with its line feed, so no empty
  // line follows it.
  EXPECT_EQ(cat.out, "[Main]\n" + std::string(1023, 'x') + "\n\n" + std::string(1023, 'y') + "\n" + std::string(977, 'y') + "\n");
  const ZezRun check = zezRun({"check", out});
  EXPECT_EQ(check.status, 0);
  EXPECT_NE(check.out.find("warning: entry 2 \"long.zeb\": line 2 is longer than 1023 bytes"), std::string::npos) << check.out;
}

TEST_F(ZezTool, PackReplacesTheContainerOnlyWhenTheNewOneIsComplete) {
  const std::string a = write("a.zeb", "[Main]\nx = 1\n");
  const std::string out = write("out.zez", "old");
  const std::string unrelated = write("out.zez.tmp", "the user's own file");
  {
    // While full exists, writing fails with "File too large", so the status is 1 and the old
    // container must survive.
    const FileSizeLimit full(8);
    const ZezRun run = zezRun({"pack", out, a});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "zez: " + out + ": cannot write the file (File too large); an existing file is left as it was\n");
  }
  EXPECT_EQ(readFile(out), "old");
  const ZezRun run = zezRun({"pack", out, a});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, out + ": 1 entry\n");
  EXPECT_TRUE(zezRun({"check", out}).out.starts_with(out + ": 1 entry, no problems in the container"));
  // A file named like a temporary beside OUT is not touched by a successful pack.
  EXPECT_EQ(readFile(unrelated), "the user's own file");
}

// The container is built with serialise and then damaged, so one check run must report every rule
// at once. These are a missing final line break, empty text, names equal but for case, lines over
// 1023 bytes, a name over 259 bytes and a cut-off entry; the duplicate names and long lines come
// as warnings.
TEST_F(ZezTool, CheckReportsEveryBrokenRule) {
  std::string bytes = zez::serialise({{"good.zeb", "a\n"},
                                      {"nobreak.zeb", "a"},
                                      {"notext.zeb", ""},
                                      {"dup.zeb", "x\n"},
                                      {"DUP.zeb", "y\n"},
                                      {"long.zeb", "a\n" + std::string(1100, 'x') + "\n" + std::string(1100, 'x') + "\n"},
                                      {std::string(260, 'n'), "z\n"}});
  // An eighth entry is appended by hand: its name "abc" follows its length 3, and its 4-byte
  // little-endian size says 9 while only the 5 bytes of "short" follow.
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
        "warning: entry 6 \"long.zeb\": line 2 is longer than 1023 bytes with its line break (and 1 more line)",
        "the name is longer than 259 bytes", "entry 8 \"abc\": the stream ends before the 9 bytes"}) {
    EXPECT_NE(run.out.find(expected), std::string::npos) << expected << "\n" << run.out;
  }
  // Entries without problems are not mentioned at all.
  EXPECT_EQ(run.out.find("good.zeb"), std::string::npos);

  // list exits 1 on the same container and calls it damaged.
  const ZezRun list = zezRun({"list", path});
  EXPECT_EQ(list.status, 1);
  EXPECT_NE(list.err.find("damaged"), std::string::npos);
}

// A file without the container's opening signature, a missing file and a folder each get their own
// message; dir.file("") names the temporary folder itself.
TEST_F(ZezTool, ClearErrorsForFilesThatAreNoContainers) {
  const std::string text = write("plain.txt", "hello\n");
  for (const char* command : {"list", "check"}) {
    const ZezRun run = zezRun({command, text});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "zez: " + text + ": not a project container (it does not start with \"Vexo\")\n");
  }
  EXPECT_EQ(zezRun({"list", dir.file("missing.zez")}).err,
            "zez: " + dir.file("missing.zez") + ": cannot read the file (No such file or directory)\n");
  EXPECT_EQ(zezRun({"list", dir.file("")}).err, "zez: " + dir.file("") + ": cannot read the file (Is a directory)\n");
  const std::string good = write("good.zez", zez::serialise({{"\xC4pfel.txt", "x\n"}}));
  // Asking cat for a name the container lacks is an error that names the entry asked for.
  EXPECT_EQ(zezRun({"cat", good, "b.zeb"}).err, "zez: " + good + ": no entry named b.zeb\n");
  // Windows-1252 letters fold as ASCII ones do; the command line speaks UTF-8.
  EXPECT_EQ(zezRun({"cat", good, "\u00E4PFEL.TXT"}).out, "x\n");
}

// Each usage error exits 2, puts its message first and the usage text after it on the error
// stream, and writes nothing to the output. --limit wants a whole number from 1 to 4096 right
// after it, so a missing value, 0 or "12x" fail; --gzip is refused outside pack.
TEST_F(ZezTool, UsageErrorsSayWhatIsWrong) {
  const std::string good = write("good.zez", zez::serialise({{"a.zeb", "x\n"}}));
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{}, "zez: no command given\n"},
      {{"list"}, "zez: list takes one FILE\n"},
      {{"check", good, good}, "zez: check takes one FILE\n"},
      {{"cat", good}, "zez: cat takes a FILE and an ENTRY name\n"},
      {{"pack", good}, "zez: pack takes OUT and at least one FILE\n"},
      {{"unpack", good}, "zez: unknown command \"unpack\"\n"},
      {{"list", "--frob", good}, "zez: unknown option --frob\n"},
      {{"list", "--gzip", good}, "zez: --gzip belongs to pack\n"},
      {{"list", good, "--limit"}, "zez: --limit takes a whole number of megabytes from 1 to 4096\n"},
      {{"list", "--limit", "0", good}, "zez: --limit takes a whole number of megabytes from 1 to 4096\n"},
      {{"list", "--limit", "12x", good}, "zez: --limit takes a whole number of megabytes from 1 to 4096\n"},
  };
  for (const auto& c : cases) {
    const ZezRun run = zezRun(c.args);
    EXPECT_EQ(run.status, 2) << c.message;
    EXPECT_TRUE(run.err.starts_with(c.message)) << run.err;
    EXPECT_NE(run.err.find("usage: zez list"), std::string::npos);
    EXPECT_EQ(run.out, "");
  }
  // --help prints the same usage text to the output instead, with status 0.
  const ZezRun help = zezRun({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.starts_with("usage: zez list")) << help.out;
  EXPECT_NE(help.out.find("--limit MB"), std::string::npos);
  EXPECT_EQ(help.err, "");
  EXPECT_EQ(zezRun({"list", "--limit", "1", good}).status, 0);
}

// Output that fails as a full disk or a closed pipe does.
class FailingOutput : public std::streambuf {
 protected:
  // With no buffer set, every character reaches overflow, and returning eof makes the stream set
  // its bad bit.
  int_type overflow(int_type) override { return traits_type::eof(); }
};

// Every command that writes output, --help included, must notice the failed stream, exit 1 and say
// so on the error stream.
TEST_F(ZezTool, OutputThatCannotBeWrittenIsAnError) {
  const std::string good = write("good.zez", zez::serialise({{"a.zeb", "x\n"}}));
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"list", good}, {"cat", good, "a.zeb"}, {"check", good}, {"--help"}}) {
    FailingOutput full;
    std::ostream out(&full);
    std::ostringstream err;
    EXPECT_EQ(runZez(args, out, err), 1) << args[0];
    EXPECT_EQ(err.str(), "zez: cannot write the output\n");
  }
}

TEST_F(ZezTool, ListAndCheckShowNamesWithControlCharactersEscaped) {
  // The names hold a bell, an escape sequence, CR LF, a backslash, the byte 0x81 and a
  // Windows-1252 Ä.
  const std::string path = write("names.zez", zez::serialise({{"bell\a\x1b[2J\r\n.zeb", "x\n"},
                                                               {"sub\\page\x81.zeb", "y\n"},
                                                               {"\xC4pfel.zeb", "z\n"}}));
  const ZezRun list = zezRun({"list", path});
  EXPECT_EQ(list.status, 0);
  // In list, each control byte and 0x81 show as \x and two lower-case hex digits, a backslash is
  // doubled and Ä comes out as UTF-8; each entry is 2 bytes.
  EXPECT_EQ(list.out, "bell\\x07\\x1b[2J\\x0d\\x0a.zeb\t2\nsub\\\\page\\x81.zeb\t2\n\u00C4pfel.zeb\t2\n");
  const ZezRun check = zezRun({"check", path});
  EXPECT_EQ(check.status, 0);
  EXPECT_NE(check.out.find("warning: entry 1 \"bell\\x07\\x1b[2J\\x0d\\x0a.zeb\": the name contains control characters"),
            std::string::npos)
      << check.out;
  EXPECT_EQ(std::count(check.out.begin(), check.out.end(), '\n'), 3) << check.out;  // two warnings, one summary
}

}  // namespace
