#pragma once
// Finding labels by their search field ("Suchfeld"), in the open stack and
// in the stack files of a folder: the dialog "Etikette Suchen" and
// `tavik search`.

#include <QStringList>
#include <cstdint>
#include <string>
#include <vector>

#include "StackFile.h"

namespace label {

class CTavikObj;

// A label's first text field marked as its search field; nullptr when it has none.
const CTavikObj* SearchField(const CEtikette& label);

// A label of a stack that has a search field: its number (from 1) and the
// field's text.
struct CSearchHit {
  int32_t number;
  std::string text;
};
// The labels with a search field, in the order of the stack.
std::vector<CSearchHit> SearchHits(const CEtikettenListe& labels);

// The stack files ("*.et2", letter case aside) of a folder, sorted by name
// as the platform's sorted lists compare them.
QStringList StackFilesIn(const QString& folder);

}  // namespace label
