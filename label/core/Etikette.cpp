/*
 * Loads, saves and frees one label, which owns its symbol and text objects and stores them as two
 * lists followed by three integers.
 */
#include "Etikette.h"

namespace label {

IMPLEMENT_SERIAL(CEtikette, 1)

CEtikette::~CEtikette() {
  for (COLEObj* s : m_Symbole) delete s;
  for (CTavikObj* t : m_Texte) delete t;
}

void CEtikette::Serialize(CArchive& ar) {
  CObject::Serialize(ar);
  SerializeList<COLEObj>(ar, m_Symbole);
  SerializeList<CTavikObj>(ar, m_Texte);
  if (ar.IsStoring()) {
    ar << m_nAnzahl << m_nStatus << static_cast<int32_t>(m_Symbole.size());
  } else {
    int32_t symbolCount;  // informative only: the list carries its own count
    ar >> m_nAnzahl >> m_nStatus >> symbolCount;
  }
}

bool CEtikette::IsBlank() const {
  for (const CTavikObj* t : m_Texte) {
    // A label with no text fields counts as blank.
    if (t->m_strText != t->m_strStandardText) return false;
  }
  return true;
}

}  // namespace label
