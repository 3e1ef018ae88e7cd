/*
 * Reads .zez containers and checks the entries that come out. A container starts with "Vexo" and
 * is stored plain or gzip-compressed. Each entry holds "ZEB", a name length byte (255 means a
 * four-byte little-endian length follows), the name, and a four-byte size that counts a final zero
 * byte, then the text. CMultiFileZez::Open appends every entry it reads to its list as a CDataFile
 * with a name and lines. CDataFile::LoadEntry and LoadProjectFile load one entry into a single
 * object. Tests write containers into a TempDir, either through zez::serialise or byte by byte.
 */
#include <fstream>

#include <gtest/gtest.h>

#include "MultiFileZez.h"
#include "TempDir.h"
#include "ZezArchive.h"

using namespace autorun;

namespace {

// Writes raw bytes with no compression, so tests can lay out headers by hand, including ones
// zez::serialise would never produce.
void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

using Lines = std::vector<std::string>;

// Each test runs twice, plain (false) and gzip (true), so both read paths must yield the same
// names and lines.
class ContainerRead : public ::testing::TestWithParam<bool> {
 protected:
  // Writes the entries plain or gzip-compressed, by the test's parameter.
  std::string write(const std::vector<zez::Entry>& entries, const std::string& name = "project.zez") {
    const std::string path = dir.file(name);
    // GetParam() picks compression; the path is returned even when the write fails, and the EXPECT
    // reports that failure.
    EXPECT_TRUE(zez::writeFile(path, zez::serialise(entries), GetParam()));
    return path;
  }
  TempDir dir;
};

TEST_P(ContainerRead, ReadsEveryEntryLineByLine) {
  // 1500 characters: the line reader returns them as 1023 and 477.
  const std::string longLine(1500, 'x');
  // CRLF and LF endings are both stripped and the empty line is kept. A 256-character name cannot
  // fit in the one-byte length, so it needs the four-byte form.
  const std::string path = write({{"autorun.zeb", "[Main]\r\ntitle = Demo\r\n\r\nlast = 1\n"},
                                  {"Page2.zeb", longLine + "\n"},
                                  {std::string(256, 'n'), "[Main]\n"}});
  CMultiFileZez archive;
  EXPECT_TRUE(archive.Open(path));
  ASSERT_EQ(archive.Count(), 3u);
  EXPECT_EQ(archive.At(0)->m_strEntryName, "autorun.zeb");
  EXPECT_EQ(archive.At(0)->Lines(), (Lines{"[Main]", "title = Demo", "", "last = 1"}));
  // The line reader's buffer splits a long line after 1023 characters.
  EXPECT_EQ(archive.At(1)->Lines(), (Lines{std::string(1023, 'x'), std::string(477, 'x')}));
  EXPECT_EQ(archive.At(2)->m_strEntryName, std::string(256, 'n'));
  EXPECT_EQ(archive.At(2)->Lines(), Lines{"[Main]"});
}

TEST_P(ContainerRead, LoadEntryFindsNamesRegardlessOfCase) {
  const std::string path =
      write({{"autorun.zeb", "a = 1\n"}, {"autorun1024.zeb", "b = 2\n"}, {"\xE4pfel.zeb", "c = 3\n"}});
  CDataFile data;
  // The request is compared whole, so AUTORUN1024.ZEB does not stop at autorun.zeb.
  ASSERT_TRUE(data.LoadEntry(path, "AUTORUN1024.ZEB"));
  // The stored spelling is kept, not the requested one.
  EXPECT_EQ(data.m_strEntryName, "autorun1024.zeb");
  EXPECT_EQ(data.Lines(), Lines{"b = 2"});
  CDataFile umlaut;
  ASSERT_TRUE(umlaut.LoadEntry(path, "\xC4PFEL.ZEB"));  // Windows-1252 letters fold too
  EXPECT_EQ(umlaut.Lines(), Lines{"c = 3"});

  CDataFile first;
  // A null name loads the first entry.
  ASSERT_TRUE(first.LoadEntry(path, nullptr));
  EXPECT_EQ(first.Lines(), Lines{"a = 1"});
  // An absent name returns false.
  EXPECT_FALSE(first.LoadEntry(path, "other.zeb"));
}

TEST_P(ContainerRead, LoadProjectFilePrefersTheWantedThenTheGenericThenTheFirstEntry) {
  // x.zez offers the wanted x1024.zeb and the generic x.zeb. z.zez has neither z800.zeb nor z.zeb,
  // so only the first entry remains.
  const std::string path = write({{"intro.zeb", "intro\n"}, {"x.zeb", "generic\n"}, {"x1024.zeb", "wide\n"}}, "x.zez");
  const std::string other = write({{"intro.zeb", "intro\n"}, {"y.zeb", "y\n"}}, "z.zez");
  CDataFile data;
  // These stale lines show that a successful load replaces the lines rather than appending to
  // them.
  data.SetLines({"stale"});
  ASSERT_TRUE(data.LoadProjectFile(path, "x1024.zeb"));
  EXPECT_EQ(data.Lines(), Lines{"wide"});
  ASSERT_TRUE(data.LoadProjectFile(path, "x800.zeb"));
  EXPECT_EQ(data.Lines(), Lines{"generic"});
  ASSERT_TRUE(data.LoadProjectFile(other, "z800.zeb"));
  EXPECT_EQ(data.Lines(), Lines{"intro"});
}

INSTANTIATE_TEST_SUITE_P(PlainAndGzip, ContainerRead, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "gzip" : "plain"; });

class ContainerBytes : public ::testing::Test {
 protected:
  TempDir dir;
};

TEST_F(ContainerBytes, ALongNameLengthFieldIsRead) {
  // Name length byte 255, then the length as 4 bytes.
  std::string bytes = std::string("VexoZEB\xFF", 8) + std::string("\x05\0\0\0", 4) + "a.zeb";
  // A size of 4 covers "x\r\n" plus the final zero byte.
  bytes += std::string("\x04\0\0\0", 4) + "x\r\n" + std::string(1, '\0');
  writeBytes(dir.file("long.zez"), bytes);
  CMultiFileZez archive;
  EXPECT_TRUE(archive.Open(dir.file("long.zez")));
  ASSERT_EQ(archive.Count(), 1u);
  EXPECT_EQ(archive.At(0)->m_strEntryName, "a.zeb");
  EXPECT_EQ(archive.At(0)->Lines(), Lines{"x"});
}

TEST_F(ContainerBytes, BrokenHeadersKeepWhatWasReadBefore) {
  const std::string good = zez::serialise({{"one.zeb", "1\n"}});
  // Only the magic differs, so Open fails before any entry and the count stays 0.
  writeBytes(dir.file("magic.zez"), "Vexa" + good.substr(4));
  // A valid entry is followed by a wrong tag; the same archive then gains one entry despite
  // failing.
  writeBytes(dir.file("tag.zez"), good + "ZEC");
  writeBytes(dir.file("short.zez"), good + "ZE");

  CMultiFileZez archive;
  EXPECT_FALSE(archive.Open(dir.file("magic.zez")));
  EXPECT_EQ(archive.Count(), 0u);
  EXPECT_FALSE(archive.Open(dir.file("tag.zez")));
  EXPECT_EQ(archive.Count(), 1u);
  EXPECT_FALSE(archive.Open(dir.file("short.zez")));
  // Both failed Opens appended to the same archive, so the count here is 1 + 1.
  EXPECT_EQ(archive.Count(), 2u);  // entries already in the list stay
  // A file that cannot be opened adds nothing.
  EXPECT_FALSE(archive.Open(dir.file("missing.zez")));
  EXPECT_EQ(archive.Count(), 2u);

  CDataFile data;
  // LoadEntry refuses a bad magic too, even with a null name.
  EXPECT_FALSE(data.LoadEntry(dir.file("magic.zez"), nullptr));
}

TEST_F(ContainerBytes, TheReaderNeverReadsPastTheEndAnEntryAnnounces) {
  // A last line without its line break and an entry without text: a first
  // read of 1023 bytes whatever the size would swallow the next header.
  writeBytes(dir.file("loose.zez"), zez::serialise({{"a.zeb", "no break"}, {"b.zeb", ""}, {"c.zeb", "[Main]\n"}}));
  CMultiFileZez archive;
  EXPECT_TRUE(archive.Open(dir.file("loose.zez")));
  ASSERT_EQ(archive.Count(), 3u);
  EXPECT_EQ(archive.At(0)->Lines(), Lines{"no break"});
  // An entry with no text gives no lines, not one empty line.
  EXPECT_EQ(archive.At(1)->Lines(), Lines{});
  EXPECT_EQ(archive.At(2)->Lines(), Lines{"[Main]"});
}

TEST_F(ContainerBytes, BrokenEntriesEndTheReadingAndAddNoLines) {
  const std::string good = zez::serialise({{"a.zeb", "1\n"}});
  const std::string header = "VexoZEB\x05" "b.zeb";
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"announces more than it holds", good + header.substr(4) + std::string("\x40\0\0\0", 4) + "x\n"},
      {"announces no byte", good + header.substr(4) + std::string(4, '\0') + good.substr(4)},
      {"name cut short", good + "ZEB\x05" "b.z"},
      {"size cut short", good + header.substr(4) + "\x03"},
      {"name longer than the format allows",
       good + "ZEB\xFF" + std::string("\x04\x01\0\0", 4) + std::string(260, 'n') + std::string("\x02\0\0\0", 4) +
           "\n" + std::string(1, '\0')},
  };
  // For every case, Open keeps a.zeb and returns false. LoadEntry of b.zeb fails and leaves the
  // object's earlier lines as they were.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeBytes(dir.file("broken.zez"), c.bytes);
    CMultiFileZez archive;
    EXPECT_FALSE(archive.Open(dir.file("broken.zez")));
    EXPECT_EQ(archive.Count(), 1u);
    CDataFile data;
    data.SetLines({"kept"});
    EXPECT_FALSE(data.LoadEntry(dir.file("broken.zez"), "b.zeb"));
    EXPECT_EQ(data.Lines(), Lines{"kept"});
  }
}

TEST_F(ContainerBytes, TheLimitCountsEveryLineAndTheWholeArchive) {
  // Ten empty lines cost 10 * (1 + 32) bytes; an entry read whole 256 more and its name.
  writeBytes(dir.file("lines.zez"), zez::serialise({{"a.zeb", std::string(10, '\n')}, {"b.zeb", std::string(10, '\n')}}));
  // 10 * 33 + 256 + 5 = 591 bytes per entry, so 1182 for both.
  const std::uint64_t entry = 10 * (1 + CZezStream::kLineCost) + CZezStream::kEntryCost + 5;
  CMultiFileZez archive;
  // At 1181 the second entry overflows: Open fails after keeping a.zeb.
  EXPECT_FALSE(archive.Open(dir.file("lines.zez"), 2 * entry - 1));
  EXPECT_EQ(archive.Count(), 1u);
  // At 1182 both entries fit, and they are appended to the same archive, giving 1 + 2 = 3.
  EXPECT_TRUE(archive.Open(dir.file("lines.zez"), 2 * entry));
  EXPECT_EQ(archive.Count(), 3u);

  CDataFile data;
  // LoadEntry charges only the chosen entry's lines, 330 bytes; skipping a.zeb costs nothing. At
  // 329 it fails and stores no lines.
  EXPECT_FALSE(data.LoadEntry(dir.file("lines.zez"), "b.zeb", 10 * (1 + CZezStream::kLineCost) - 1));
  EXPECT_TRUE(data.Lines().empty());
  EXPECT_TRUE(data.LoadEntry(dir.file("lines.zez"), "b.zeb", 10 * (1 + CZezStream::kLineCost)));
  EXPECT_EQ(data.Lines().size(), 10u);
}

TEST_F(ContainerBytes, AnEmptyContainerIsValidAndEmpty) {
  // The magic alone, with no entries, is a valid container.
  writeBytes(dir.file("empty.zez"), "Vexo");
  CMultiFileZez archive;
  EXPECT_TRUE(archive.Open(dir.file("empty.zez")));
  EXPECT_EQ(archive.Count(), 0u);
}

TEST(MultiFileZez, FindNextAndPrevWrapAround) {
  CMultiFileZez archive;
  EXPECT_EQ(archive.FindByName("a.zeb"), nullptr);
  // With an empty list, Add(nullptr) returns nullptr.
  EXPECT_EQ(archive.Add(nullptr), nullptr);
  auto make = [](const char* name) {
    auto file = std::make_unique<CDataFile>();
    file->m_strEntryName = name;
    return file;
  };
  CDataFile* a = archive.Add(make("autorun.zeb"));
  // A single entry has no neighbour, not even itself.
  EXPECT_EQ(archive.Next(a), nullptr);  // one entry: no stepping
  EXPECT_EQ(archive.Prev(a), nullptr);
  CDataFile* b = archive.Add(make("b.zeb"));
  CDataFile* c = archive.Add(make("c.zeb"));
  // Add(nullptr) returns the last entry in the list.
  EXPECT_EQ(archive.Add(nullptr), c);

  EXPECT_EQ(archive.FindByName("AUTORUN.ZEB"), a);
  EXPECT_EQ(archive.FindByName(""), nullptr);
  EXPECT_EQ(archive.Next(a), b);
  // Next from the last entry wraps to the first; Prev from the first wraps to the last.
  EXPECT_EQ(archive.Next(c), a);
  EXPECT_EQ(archive.Prev(a), c);
  EXPECT_EQ(archive.Prev(b), a);
  CDataFile stranger;
  // A pointer that is not in the list gives nullptr in both directions.
  EXPECT_EQ(archive.Next(&stranger), nullptr);
  EXPECT_EQ(archive.Prev(&stranger), nullptr);

  CDataFile* umlaut = archive.Add(make("\xC4pfel.txt"));
  EXPECT_EQ(archive.FindByName("\xE4PFEL.TXT"), umlaut);  // Windows-1252 letters fold too
}

}  // namespace

namespace {

// demo-gnu-gzip.zez is demo.zez compressed by the gzip program (with a file
// name in its header), not by zlib's writer.
TEST(ContainerFixtures, AGzipProgramFileReadsLikeThePlainOne) {
  CMultiFileZez plain, compressed;
  // TEST_FIXTURES_DIR is joined to the literal by string concatenation.
  EXPECT_TRUE(plain.Open(TEST_FIXTURES_DIR "/autorun/demo.zez"));
  EXPECT_TRUE(compressed.Open(TEST_FIXTURES_DIR "/autorun/demo-gnu-gzip.zez"));
  ASSERT_EQ(plain.Count(), 2u);
  ASSERT_EQ(compressed.Count(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(compressed.At(i)->m_strEntryName, plain.At(i)->m_strEntryName);
    EXPECT_EQ(compressed.At(i)->Lines(), plain.At(i)->Lines());
  }
  // FindByName folds case, so the upper-case name finds the 800 entry.
  EXPECT_EQ(plain.FindByName("AUTORUN800.ZEB")->Lines(), (std::vector<std::string>{"[Main]", "width = 640"}));
}

}  // namespace
