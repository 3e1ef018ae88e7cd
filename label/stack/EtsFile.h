#pragma once
// Old stacks (".ets"), the text files of the program's earlier generation:
// the stack's title, its paper format's number, a line not used, then one
// line per label of tab-separated items, 9 for the label and 29 for each of
// its fields, with coordinates in the old label's own units.
//
// The reader builds each old label as a CEtikette whose m_Texte holds one
// CTavikObj per old field, symbols included, with its box in label
// thousandths. It never talks to the user: the caller shows EtsErrorText.

#include <QString>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "StackFile.h"

namespace label {

// What an ".ets" file holds; owns its labels.
struct CEtsContent {
  std::string title;
  int32_t formatId = 0;
  CEtikettenListe labels;
  // The old fields' default texts, each once, in order of first appearance,
  // the empty text (of the symbols) included: the names the filter offers.
  std::vector<std::string> fieldNames;

  CEtsContent() = default;
  ~CEtsContent();
  CEtsContent(const CEtsContent&) = delete;
  CEtsContent& operator=(const CEtsContent&) = delete;
  // Forgets what was read and deletes the labels.
  void Clear();
};

// Why a file is no old stack; line numbers count from 1.
struct CEtsError {
  enum Kind {
    none,
    empty,        // the file has no bytes
    noFormat,     // line 2 does not begin with a number
    lineTooLong,  // a line is longer than kMaxEtsLine
    fieldCount,   // a label line names more fields than it holds (or fewer than none)
    noLabel,      // there are label lines, but none can be converted
  };
  Kind kind = none;
  int line = 0;
  int64_t fields = 0;  // fieldCount: the fields named and those the line holds
  int64_t held = 0;
};

// No line of an old stack comes near this; a label of 200 fields fits.
constexpr size_t kMaxEtsLine = 65536;

// Reads the bytes of an ".ets" file into `content`. A label line whose label
// width or height is 0 cannot be converted and is skipped; the missing items
// of a line's last field read as empty.
CEtsError ReadEtsFile(std::string_view bytes, CEtsContent& content);

// The message for a file (at `path`) that is no old stack.
QString EtsErrorText(const CEtsError& error, const QString& path);

}  // namespace label
