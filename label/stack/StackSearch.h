#pragma once
// Finding labels by their search field ("Suchfeld"), in the open stack and
// in the stack files of a folder: the dialog "Etikette Suchen" and
// `tavik search`.

#include <QStringList>

namespace label {

class CEtikette;
class CTavikObj;

// A label's first text field marked as its search field; nullptr when it has none.
const CTavikObj* SearchField(const CEtikette& label);

// The stack files ("*.et2", letter case aside) of a folder, sorted by name
// as the platform's sorted lists compare them.
QStringList StackFilesIn(const QString& folder);

}  // namespace label
