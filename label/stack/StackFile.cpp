#include "StackFile.h"

#include "Archive.h"
#include "Etikette.h"

namespace label {

void ReadStackFile(CArchive& ar, CEtikettenListe& labels, CStackBinding& binding) {
  SerializeList<CEtikette>(ar, labels);
  ar >> binding.formatId >> binding.templateName >> binding.current;
}

void WriteStackFile(CArchive& ar, CEtikettenListe& labels, const CStackBinding& binding) {
  SerializeList<CEtikette>(ar, labels);
  ar << binding.formatId << binding.templateName << binding.current;
}

}  // namespace label
