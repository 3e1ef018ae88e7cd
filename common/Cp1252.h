#pragma once
// Windows-1252, the code page of every string the models and files keep.
//
// Bytes 0x80-0x9F hold the typographic characters of the code page (0x80 is
// the Euro sign); the five bytes the code page leaves undefined (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) map to the C1 controls of the same value, so every byte
// survives a round trip. A character the code page cannot hold becomes '?'.

#include <string>
#include <string_view>

namespace cp1252 {

// The Unicode character of one byte.
char16_t toUnicode(unsigned char byte);

// The byte of a Unicode character, or -1 when the code page cannot hold it.
int fromUnicode(char32_t ch);

// Whole strings, Unicode side as UTF-16 (QString::fromStdU16String takes it).
std::u16string toUtf16(std::string_view bytes);
std::string fromUtf16(std::u16string_view text, bool* lossy = nullptr);

// Whole strings, Unicode side as UTF-8 (files, JSON, the terminal). Invalid
// UTF-8 sequences count as characters that cannot be held.
std::string toUtf8(std::string_view bytes);
std::string fromUtf8(std::string_view utf8, bool* lossy = nullptr);

// Letter case as Windows folds it in this code page: besides A-Z, the letters
// 0xC0-0xDE (not 0xD7, the multiplication sign) and Š, Œ, Ž, Ÿ have lower-case
// partners; every other byte (ß and µ among them) is its own.
char toLower(char byte);
bool equalsNoCase(std::string_view a, std::string_view b);
// Whether `text` holds `part` in the same folding; an empty part is in every text.
bool containsNoCase(std::string_view text, std::string_view part);

}  // namespace cp1252
