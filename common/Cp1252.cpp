/*
 * Converts between Windows code page 1252 bytes and UTF-16 or UTF-8, and compares such bytes
 * without regard to case. Bytes 0x80-0x9F are looked up in kHigh, and every other byte equals its
 * code point. fromUnicode reverses this with a linear search of the table. Both encoders write
 * through appendByte, which puts '?' for any character with no byte and sets a lossy flag that
 * callers may read through an optional pointer. The case functions fold the bytes themselves, with
 * no conversion.
 */
#include "Cp1252.h"

#include <algorithm>
#include <array>

namespace cp1252 {
namespace {

// 0x80-0x9F; the undefined bytes keep their own value as C1 controls.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr char kReplacement = '?';

// Writes '?' and sets lossy for any character that fromUnicode maps to -1. lossy is only ever set
// here, never cleared.
void appendByte(std::string& out, char32_t ch, bool& lossy) {
  const int b = fromUnicode(ch);
  if (b < 0) {
    lossy = true;
    out.push_back(kReplacement);
  } else {
    out.push_back(static_cast<char>(b));
  }
}

// Handles code points up to 0xFFFF only, which covers all that toUnicode returns. For example,
// 0xE9 becomes 0xC3 0xA9.
void appendUtf8(std::string& out, char32_t ch) {
  if (ch < 0x80) {
    out.push_back(static_cast<char>(ch));
  } else if (ch < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (ch >> 6)));
    out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (ch >> 12)));
    out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
  }
}

}  // namespace

char16_t toUnicode(unsigned char byte) {
  if (byte >= 0x80 && byte <= 0x9F) return kHigh[byte - 0x80];
  return byte;
}

int fromUnicode(char32_t ch) {
  if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF)) return static_cast<int>(ch);
  for (std::size_t i = 0; i < kHigh.size(); ++i)
    if (kHigh[i] == ch) return static_cast<int>(0x80 + i);
  return -1;
}

std::u16string toUtf16(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  for (unsigned char b : bytes) out.push_back(toUnicode(b));
  return out;
}

std::string fromUtf16(std::u16string_view text, bool* lossy) {
  std::string out;
  out.reserve(text.size());
  bool lost = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t ch = text[i];
    // A surrogate pair is one character outside the code page.
    if (ch >= 0xD800 && ch <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      ++i;
      // fromUnicode returns -1 for any value above 0xFFFF, so setting 0x10000 makes the whole pair
      // give one '?' instead of two. A lone surrogate reaches appendByte unchanged and also
      // becomes '?'.
      ch = 0x10000;
    }
    appendByte(out, ch, lost);
  }
  if (lossy) *lossy = lost;
  return out;
}

std::string toUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 4);
  for (unsigned char b : bytes) appendUtf8(out, toUnicode(b));
  return out;
}

std::string fromUtf8(std::string_view utf8, bool* lossy) {
  std::string out;
  out.reserve(utf8.size());
  bool lost = false;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    int extra = 0;
    char32_t ch = lead;
    // The lead byte sets how many continuation bytes follow and supplies the high bits. For
    // example, C3 A9 gives (0x03 << 6) | 0x29 = 0xE9, which is written as the byte 0xE9.
    if (lead >= 0xF0 && lead <= 0xF4) {
      extra = 3;
      ch = lead & 0x07;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      extra = 2;
      ch = lead & 0x0F;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      extra = 1;
      ch = lead & 0x1F;
    } else if (lead >= 0x80) {
      extra = -1;  // stray continuation byte or invalid lead
    }
    // A sequence cut short by the end of the input counts as invalid, so no byte past the end is
    // read.
    bool valid = extra >= 0 && i + static_cast<std::size_t>(extra) < utf8.size();
    for (int k = 1; valid && k <= extra; ++k) {
      const auto c = static_cast<unsigned char>(utf8[i + k]);
      if ((c & 0xC0) != 0x80) valid = false;
      else ch = (ch << 6) | (c & 0x3F);
    }
    if (!valid) {
      lost = true;
      out.push_back(kReplacement);
      ++i;
      // Skip the continuation bytes of a broken sequence as one character.
      while (i < utf8.size() && (static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) ++i;
      continue;
    }
    appendByte(out, ch, lost);
    i += static_cast<std::size_t>(extra) + 1;
  }
  if (lossy) *lossy = lost;
  return out;
}

char toLower(char byte) {
  const auto b = static_cast<unsigned char>(byte);
  // 0xD7 is left out of the range, so it maps to itself.
  if ((b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDE && b != 0xD7)) return static_cast<char>(b + 0x20);
  switch (b) {
    case 0x8A: case 0x8C: case 0x8E: return static_cast<char>(b + 0x10);  // Š Œ Ž
    case 0x9F: return static_cast<char>(0xFF);                          // Ÿ
    default: return byte;
  }
}

// The sizes are compared first; this is enough because toLower maps each byte to exactly one byte.
bool equalsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (toLower(a[i]) != toLower(b[i])) return false;
  }
  return true;
}

bool containsNoCase(std::string_view text, std::string_view part) {
  const auto same = [](char a, char b) { return toLower(a) == toLower(b); };
  // An empty part counts as found in any text, even an empty one.
  return part.empty() || std::search(text.begin(), text.end(), part.begin(), part.end(), same) != text.end();
}

}  // namespace cp1252
