/*
 * Tests CDataFile, a sectioned text file of "key = value" lines. The tests cover which header and
 * key lines a lookup matches, how numbers, flags, doubles, text and variants are read, and where
 * Set calls put their lines. Every later lookup must see those changes. Further tests cover
 * section enumeration, line ends when reading and writing files, keeping the old file when a write
 * fails, and what a copy keeps.
 */
#include <climits>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "DataFile.h"
#include "FileSizeLimit.h"
#include "TempDir.h"

using namespace autorun;

namespace {

TEST(DataFileLookup, SectionsMatchWholeHeaderLinesExactly) {
  // A header with a blank after the bracket is no header, names are compared by case, and of two
  // equal headers the first is used.
  const CDataFile data = CDataFile::FromText(
      "[Main] \n"
      "a = blank after the bracket\n"
      "[main]\n"
      "a = lower case\n"
      "[Main]\n"
      "a = first real header\n"
      "[Main]\n"
      "a = second header of the same name\n");
  std::string value;
  ASSERT_TRUE(data.GetString("Main", "a", value));
  EXPECT_EQ(value, "first real header");
  ASSERT_TRUE(data.GetString("main", "a", value));
  EXPECT_EQ(value, "lower case");
  // A header name that matches none of the headers is not found.
  EXPECT_FALSE(data.GetString("MAIN", "a", value));
}

struct KeyCase {
  // Added under [S] as it stands.
  const char* line;
  const char* key;
  bool found;
  const char* value;
  // Used by googletest to show a case as its line in failure messages.
  friend void PrintTo(const KeyCase& c, std::ostream* os) { *os << '"' << c.line << '"'; }
};

class DataFileKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(DataFileKeys, NeedOneBlankAroundTheEqualsSign) {
  const KeyCase& c = GetParam();
  CDataFile data = CDataFile::FromText("[S]");
  data.AddLine(c.line);
  // A failed lookup must leave the value as it was.
  std::string value = "untouched";
  EXPECT_EQ(data.GetString("S", c.key, value), c.found) << c.line;
  EXPECT_EQ(value, c.value) << c.line;
}

INSTANTIATE_TEST_SUITE_P(Table, DataFileKeys,
                         ::testing::Values(KeyCase{"Width = 5", "width", true, "5"},
                                           KeyCase{"width=5", "width", false, "untouched"},
                                           KeyCase{"width  = 5", "width", false, "untouched"},
                                           KeyCase{"width =5", "width", false, "untouched"},
                                           KeyCase{"title = Demo  ", "title", true, "Demo  "},
                                           KeyCase{"title = ", "title", true, ""},
                                           KeyCase{"title =", "title", false, "untouched"},
                                           KeyCase{"titles = x", "title", false, "untouched"},
                                           KeyCase{"; title = x", "title", false, "untouched"}));

TEST(DataFileLookup, StopsAtTheNextSectionAndTakesTheFirstMatchingLine) {
  const CDataFile data = CDataFile::FromText(
      "[A]\n"
      "k = 1\n"
      "K = 2\n"
      "[B]\n"
      "only = b\n");
  std::string value;
  // k and K both match the key; the first line wins.
  ASSERT_TRUE(data.GetString("A", "k", value));
  EXPECT_EQ(value, "1");
  // The lookup stops at [B], so its key is not seen from A.
  EXPECT_FALSE(data.GetString("A", "only", value));
  EXPECT_FALSE(data.GetString("C", "k", value));
}

struct NumberCase {
  const char* text;
  // Expected from GetInt, which reads a base prefix as strtol with base 0 does.
  int basePrefix;  // GetInt
  // Expected from GetDecimal, which reads base 10 only.
  int decimal;     // GetDecimal
  friend void PrintTo(const NumberCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }
};

class DataFileNumbers : public ::testing::TestWithParam<NumberCase> {};

TEST_P(DataFileNumbers, ParseLikeStrtolAndAtoi) {
  const NumberCase& c = GetParam();
  const CDataFile data = CDataFile::FromText(std::string("[S]\nn = ") + c.text);
  // Sentinels show that both readers write a result even for text without digits.
  int basePrefix = -12345, decimal = -12345;
  ASSERT_TRUE(data.GetInt("S", "n", basePrefix));
  ASSERT_TRUE(data.GetDecimal("S", "n", decimal));
  EXPECT_EQ(basePrefix, c.basePrefix) << c.text;
  EXPECT_EQ(decimal, c.decimal) << c.text;
}

INSTANTIATE_TEST_SUITE_P(Table, DataFileNumbers,
                         ::testing::Values(NumberCase{"0x20", 32, 0}, NumberCase{"010", 8, 10},
                                           NumberCase{"12px", 12, 12}, NumberCase{"px", 0, 0},
                                           NumberCase{"-5", -5, -5}, NumberCase{"+7", 7, 7},
                                           NumberCase{"0x", 0, 0}, NumberCase{"09", 0, 9},
                                           NumberCase{"0xFFFFFFFF", INT_MAX, 0},
                                           NumberCase{"99999999999", INT_MAX, INT_MAX},
                                           NumberCase{"-99999999999", INT_MIN, INT_MIN}, NumberCase{"", 0, 0}));

TEST(DataFileLookup, TypedValues) {
  const CDataFile data = CDataFile::FromText(
      "[S]\n"
      "caps = TRUE\n"
      "lower = true\n"
      "word = untrue\n"
      "no = false\n"
      "short = 70000\n"
      "real = 3.5\n"
      "comma = 1,5\n"
      "text = one|two\xE7three\n");
  bool b = false;
  ASSERT_TRUE(data.GetBool("S", "caps", b));
  // Upper-case "TRUE" reads as false, while "true" and "untrue" read as true.
  EXPECT_FALSE(b);
  ASSERT_TRUE(data.GetBool("S", "lower", b));
  EXPECT_TRUE(b);
  // Reset so that the next read must write true.
  b = false;
  ASSERT_TRUE(data.GetBool("S", "word", b));
  EXPECT_TRUE(b);
  ASSERT_TRUE(data.GetBool("S", "no", b));
  EXPECT_FALSE(b);

  std::int16_t s = 0;
  ASSERT_TRUE(data.GetShort("S", "short", s));
  // The value wraps into 16 bits: 70000 − 65536 = 4464.
  EXPECT_EQ(s, 70000 - 65536);

  double d = 0;
  ASSERT_TRUE(data.GetDouble("S", "real", d));
  EXPECT_EQ(d, 3.5);
  ASSERT_TRUE(data.GetDouble("S", "comma", d));
  // Reading stops at the comma, so "1,5" reads as 1.
  EXPECT_EQ(d, 1.0);

  std::string text;
  ASSERT_TRUE(data.GetText("S", "text", text));
  // In text values, '|' becomes a line feed and the 0xE7 byte a carriage return.
  EXPECT_EQ(text, "one\ntwo\rthree");

  d = -1;
  EXPECT_FALSE(data.GetDouble("S", "missing", d));
  // A missing key leaves the double as it was.
  EXPECT_EQ(d, -1);
}

struct VariantCase {
  const char* text;
  // The type code passed to GetVariant.
  int code;
  CVariant expected;
  friend void PrintTo(const VariantCase& c, std::ostream* os) { *os << '"' << c.text << "\" as " << c.code; }
};

class DataFileVariants : public ::testing::TestWithParam<VariantCase> {};

TEST_P(DataFileVariants, ConvertByTypeCode) {
  const VariantCase& c = GetParam();
  const CDataFile data = CDataFile::FromText(std::string("[S]\nv = ") + c.text);
  // Codes 0 and 1 keep this starting value, which shows nothing was written.
  CVariant v = CVariant::string("before");
  ASSERT_TRUE(data.GetVariant("S", "v", c.code, v));
  EXPECT_EQ(v, c.expected) << c.text << " as " << c.code;
}

INSTANTIATE_TEST_SUITE_P(
    Table, DataFileVariants,
    ::testing::Values(VariantCase{"5", 0, CVariant::string("before")},
                      VariantCase{"5", 1, CVariant::string("before")},
                      VariantCase{"0x10", 2, CVariant::i4(0)},  // decimal, stored as code 3
                      VariantCase{"0x10", 3, CVariant::i4(16)},
                      VariantCase{"2.5", 4, CVariant::r8(2.5)},  // stored as code 5
                      VariantCase{"0xFF00FF", 19, CVariant::ui4(0xFF00FF)},
                      VariantCase{"-1", 19, CVariant::i4(-1)},  // the change fails, it stays an integer
                      VariantCase{"True", 11, CVariant::boolean(true)},
                      VariantCase{"yes", 11, CVariant::string("yes")},  // no boolean: stays a string
                      VariantCase{"200", 17, CVariant::ui1(200)},
                      VariantCase{"hello", 8, CVariant::string("hello")}));

TEST(DataFileUpdate, InsertsNewKeysUnderTheHeaderAndReplacesExistingOnes) {
  // New keys go directly under their section's header, so the later one comes first. An existing
  // key is replaced in place and takes the new spelling of its name. An unknown section is
  // appended at the end with its key.
  CDataFile data = CDataFile::FromText("[Main]\nwidth = 1\n[Other]\nx = 1");
  data.SetInt("Main", "first", 1);
  data.SetString("Main", "second", "two");
  data.SetInt("Main", "WIDTH", 640);
  data.SetInt("New", "n", -3);
  EXPECT_EQ(data.Lines(), (std::vector<std::string>{"[Main]", "second = two", "first = 1", "WIDTH = 640",
                                                    "[Other]", "x = 1", "[New]", "n = -3"}));
}

TEST(DataFileUpdate, LookupsSeeEveryChange) {
  CDataFile data = CDataFile::FromText("[A]\n[B]\nx = 1");
  std::string value;
  ASSERT_TRUE(data.GetString("B", "x", value));
  // Lookups must use the current line positions after an insert.
  data.SetInt("A", "new", 1);  // moves section B down a line
  ASSERT_TRUE(data.GetString("B", "x", value));
  EXPECT_EQ(value, "1");
  // The line written is "[C = ]", which now reads as the header of a section named "C = ".
  data.SetString("B", "[C", "]");  // a key line that is also a header line
  EXPECT_FALSE(data.GetString("B", "x", value));  // the new header now ends B before x
  data.SetInt("C = ", "y", 2);
  ASSERT_TRUE(data.GetString("C = ", "y", value));
  // Lines are [A], new = 1, [B], [C = ], and then y goes directly under that header.
  EXPECT_EQ(data.Lines()[4], "y = 2");
  data.AddLine("[D]");
  data.AddLine("z = 3");
  ASSERT_TRUE(data.GetString("D", "z", value));
  // Replacing every line must drop the old [D] section's values.
  data.SetLines({"[D]", "z = 4"});
  ASSERT_TRUE(data.GetString("D", "z", value));
  EXPECT_EQ(value, "4");
  data.Clear();
  EXPECT_FALSE(data.GetString("D", "z", value));
}

TEST(DataFileUpdate, SetVariantWritesTextForms) {
  CDataFile data;
  data.SetVariant("S", "yes", CVariant::boolean(true));
  data.SetVariant("S", "no", CVariant::boolean(false));
  data.SetVariant("S", "real", CVariant::r8(0.25));
  data.SetVariant("S", "null", CVariant::null());
  std::string value;
  ASSERT_TRUE(data.GetString("S", "yes", value));
  EXPECT_EQ(value, "TRUE");
  ASSERT_TRUE(data.GetString("S", "no", value));
  EXPECT_EQ(value, "FALSE");
  ASSERT_TRUE(data.GetString("S", "real", value));
  EXPECT_EQ(value, "0.25");
  ASSERT_TRUE(data.GetString("S", "null", value));
  EXPECT_EQ(value, "0x80020005");  // the conversion's error code
}

TEST(DataFileSections, FindNextSectionAndNumberedSections) {
  const CDataFile data = CDataFile::FromText(
      "[]\n"
      "[Main]\n"
      "[Main_Script_2]\n"
      "[Main_Script_02]\n"
      "[Main_Script_+3]\n"
      "[Main_Script_9]\n"
      "[Main_Script_1]\n"
      "[Main_Script_2]\n");
  size_t line = 0;
  std::string name;
  ASSERT_TRUE(data.FindNextSection(0, line, name));
  EXPECT_EQ(line, 1u);
  EXPECT_EQ(name, "Main");
  // The search starts at the given line, which here is the first Main_Script_2 header.
  ASSERT_TRUE(data.FindNextSection(2, line, name));
  EXPECT_EQ(name, "Main_Script_2");
  EXPECT_FALSE(data.FindNextSection(8, line, name));

  // Only plain numbers count, so "02" and "+3" are left out. The repeated 2 is listed once, and
  // the result is in ascending order within the range.
  EXPECT_EQ(data.NumberedSections("Main_Script_", 1, 5), (std::vector<int>{1, 2}));
  EXPECT_EQ(data.NumberedSections("Main_Script_", 1, INT_MAX), (std::vector<int>{1, 2, 9}));
}

class DataFileTextFile : public ::testing::Test {
 protected:
  TempDir dir;
};

TEST_F(DataFileTextFile, WritesCrLfAndReadsEveryLineEndDroppingEmptyLines) {
  const std::string path = dir.file("state.mvs");
  {
    std::ofstream out(path, std::ios::binary);
    // A CRLF, a lone CR and a lone LF each end a line, and the last line has no end.
    out << "[Vexo Archive]\r\n\r\nscore = 5\rname = x\n\nlast";
  }
  CDataFile data;
  ASSERT_TRUE(data.ReadTextFile(path));
  // Empty lines are dropped.
  EXPECT_EQ(data.Lines(), (std::vector<std::string>{"[Vexo Archive]", "score = 5", "name = x", "last"}));

  ASSERT_TRUE(data.WriteTextFile(path));
  std::ifstream in(path, std::ios::binary);
  const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Each line, including the last, is written with CRLF.
  EXPECT_EQ(written, "[Vexo Archive]\r\nscore = 5\r\nname = x\r\nlast\r\n");
}

TEST_F(DataFileTextFile, MissingOrEmptyFilesReadNothing) {
  CDataFile data;
  EXPECT_FALSE(data.ReadTextFile(dir.file("missing")));
  std::ofstream(dir.file("blank")) << "\r\n\n";
  // A file of line ends only holds no lines and reads as a failure, just like a missing file.
  EXPECT_FALSE(data.ReadTextFile(dir.file("blank")));
  EXPECT_TRUE(data.Lines().empty());
}

TEST_F(DataFileTextFile, AFailedWriteKeepsThePreviousFile) {
  const std::string path = dir.file("keep.mvs");
  std::ofstream(path) << "old\r\n";
  CDataFile data = CDataFile::FromText("a new text longer than the file may grow");
  {
    // The write fails while the limit object is alive, and the old file must still read back
    // unchanged.
    const FileSizeLimit full(8);
    EXPECT_FALSE(data.WriteTextFile(path));
  }
  CDataFile back;
  ASSERT_TRUE(back.ReadTextFile(path));
  EXPECT_EQ(back.Lines(), std::vector<std::string>{"old"});
  // A folder that does not exist also makes the write fail.
  EXPECT_FALSE(data.WriteTextFile(dir.file("no/such/folder.mvs")));
}

TEST(DataFileCopy, KeepsLinesSeparatorAndEntryName) {
  CDataFile data = CDataFile::FromText("[Main]\nx = 1");
  data.m_strEntryName = "autorun800.zeb";
  const auto copy = data.Copy();
  EXPECT_EQ(copy->Lines(), data.Lines());
  EXPECT_EQ(copy->m_strEntryName, "autorun800.zeb");
  // The copy also keeps the default separator, CRLF.
  EXPECT_EQ(copy->m_strSeparator, "\r\n");
}

}  // namespace
