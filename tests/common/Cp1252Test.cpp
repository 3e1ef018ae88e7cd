#include <gtest/gtest.h>

#include "Cp1252.h"

namespace {

struct Mapping {
  unsigned char byte;
  char16_t unicode;
};

// The typographic block, the undefined bytes and the edges of the Latin-1 range.
const Mapping kMappings[] = {
    {0x00, 0x0000}, {0x41, 0x0041}, {0x7F, 0x007F}, {0x80, 0x20AC}, {0x81, 0x0081},
    {0x82, 0x201A}, {0x8A, 0x0160}, {0x8D, 0x008D}, {0x8F, 0x008F}, {0x90, 0x0090},
    {0x93, 0x201C}, {0x96, 0x2013}, {0x9D, 0x009D}, {0x9F, 0x0178}, {0xA0, 0x00A0},
    {0xC4, 0x00C4}, {0xDF, 0x00DF}, {0xFC, 0x00FC}, {0xFF, 0x00FF},
};

TEST(Cp1252, MapsBytesBothWays) {
  for (const auto& m : kMappings) {
    SCOPED_TRACE(static_cast<int>(m.byte));
    EXPECT_EQ(cp1252::toUnicode(m.byte), m.unicode);
    EXPECT_EQ(cp1252::fromUnicode(m.unicode), m.byte);
  }
}

TEST(Cp1252, EveryByteSurvivesARoundTrip) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  bool lossy = true;
  EXPECT_EQ(cp1252::fromUtf16(cp1252::toUtf16(all), &lossy), all);
  EXPECT_FALSE(lossy);
  EXPECT_EQ(cp1252::fromUtf8(cp1252::toUtf8(all), &lossy), all);
  EXPECT_FALSE(lossy);
}

TEST(Cp1252, CharactersOutsideTheCodePageBecomeQuestionMarks) {
  struct Case {
    const char* utf8;
    const char* bytes;
    bool lossy;
  } cases[] = {
      {"Preis 1,99 \u20AC", "Preis 1,99 \x80", false},
      {"M\u00FCller \u201EK\u00E4se\u201C", "M\xFCller \x84K\xE4se\x93", false},
      {"\u0100x", "?x", true},              // Latin Extended-A, not in the code page
      {"a\U0001F600b", "a?b", true},        // outside the BMP: one '?'
      {"\u0080", "?", true},                // C1 control that the code page uses otherwise
      {"\xC3", "?", true},                  // truncated UTF-8 sequence
      {"\xE2\x82x", "?x", true},            // broken sequence, then a plain character
      {"\x80z", "?z", true},                // stray continuation byte
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8);
    bool lossy = false;
    EXPECT_EQ(cp1252::fromUtf8(c.utf8, &lossy), c.bytes);
    EXPECT_EQ(lossy, c.lossy);
  }
}

TEST(Cp1252, SurrogatePairIsOneCharacter) {
  const std::u16string text = u"x\U0001F600y";
  bool lossy = false;
  EXPECT_EQ(cp1252::fromUtf16(text, &lossy), "x?y");
  EXPECT_TRUE(lossy);
  // A lone surrogate is not a character of the code page either.
  EXPECT_EQ(cp1252::fromUtf16(std::u16string(1, char16_t(0xD800)), &lossy), "?");
}

TEST(Cp1252, ConvertsToUtf8) {
  EXPECT_EQ(cp1252::toUtf8("\x80 \xE4\xF6\xFC\xDF \x84z\x93"), "\u20AC \u00E4\u00F6\u00FC\u00DF \u201Ez\u201C");
}

TEST(Cp1252, FoldsTheLettersOfTheCodePage) {
  const struct {
    const char* a;
    const char* b;
    bool equal;
  } cases[] = {
      {"AUTORUN.ZEB", "autorun.zeb", true},
      {"\xC4pfel \xD6l \xDC" "ber \xC0\xDE", "\xE4pfel \xF6l \xFC" "ber \xE0\xFE", true},  // Ä Ö Ü À Þ
      {"\x8A\x8C\x8E\x9F", "\x9A\x9C\x9E\xFF", true},                            // Š Œ Ž Ÿ
      {"\xD7", "\xF7", false},  // × and ÷ are no letters
      {"\xDF", "ss", false},     // ß has no one-letter capital here
      {"\xC9", "e", false},      // accents matter
      {"a", "ab", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.a);
    EXPECT_EQ(cp1252::equalsNoCase(c.a, c.b), c.equal);
    EXPECT_EQ(cp1252::equalsNoCase(c.b, c.a), c.equal);
  }
}

TEST(Cp1252, FindsAPartInTheSameFolding) {
  EXPECT_TRUE(cp1252::containsNoCase("Bio-\xC4pfel rot", "\xE4PFEL"));  // Äpfel, äPFEL
  EXPECT_TRUE(cp1252::containsNoCase("", ""));
  EXPECT_TRUE(cp1252::containsNoCase("Birnen", ""));
  EXPECT_FALSE(cp1252::containsNoCase("Birnen", "birnen "));
  EXPECT_FALSE(cp1252::containsNoCase("", "a"));
}

}  // namespace
