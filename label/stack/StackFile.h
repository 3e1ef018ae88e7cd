#pragma once
// The stack file (".et2"): the labels, the paper format's number, the
// template's name and the number of the current label, as one archive stream.

#include <QString>
#include <cstdint>
#include <list>
#include <string>

class QIODevice;

namespace label {

class CArchive;
class CEtikette;

using CEtikettenListe = std::list<CEtikette*>;

// The three items after the labels.
struct CStackBinding {
  int32_t formatId = 0;
  std::string templateName;
  int32_t current = 0;
};

// Reads the four items; the labels are appended to `labels` (which owns
// them, also those read before an error). Throws CArchiveException.
void ReadStackFile(CArchive& ar, CEtikettenListe& labels, CStackBinding& binding);
// Writes the four items.
void WriteStackFile(CArchive& ar, CEtikettenListe& labels, const CStackBinding& binding);

}  // namespace label
