#pragma once
// What a barcode field's text must be for its symbology, and the check digit
// of an EAN. EAN-13 takes 12 digits (the check digit is computed) or 13
// (the last is the check digit and must be right); EAN-8 takes 7 or 8.
// Code 128 takes the characters that Latin-1 can print, as many as zint
// fits into its 60 symbol characters: about 60 letters, fewer with
// characters of Latin-1's upper half (ä, ß, ...), which need a shift in
// front, more with runs of digits, which go two to a symbol character.
// Blanks and line breaks around the text do not count.

#include <QString>
#include <optional>
#include <string>
#include <string_view>

#include "TavikObj.h"

namespace label {

// The text a barcode shows: the field's text without blanks and line breaks
// around it (Windows-1252 bytes).
std::string StrichcodeText(std::string_view text);

// The check digit of an EAN's digits without it (12 for EAN-13, 7 for
// EAN-8): from the right, the digits weigh 3, 1, 3, ...; the check digit
// makes the sum a multiple of 10.
int EanPruefziffer(std::string_view digits);

// Why `text` cannot be a barcode of symbology `art` ("Prüfziffer 2 falsch,
// richtig ist 1"); nullopt when it can. An empty text is no barcode, and no
// fault either.
std::optional<QString> StrichcodeFehler(int32_t art, std::string_view text);

// The name of a symbology as the dialogs show it: "EAN-13", "EAN-8", "Code 128".
QString StrichcodeName(int32_t art);

}  // namespace label
