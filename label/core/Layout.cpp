/*
 * A layout owns its field objects, deleting them when destroyed, and archives them before its
 * name.
 */
#include "Layout.h"

namespace label {

IMPLEMENT_SERIAL(CLayout, 1)

CLayout::~CLayout() {
  for (CTavikObj* o : m_Objekte) delete o;
}

void CLayout::Serialize(CArchive& ar) {
  CObject::Serialize(ar);
  SerializeList<CTavikObj>(ar, m_Objekte);
  if (ar.IsStoring()) {
    ar << m_strName;
  } else {
    ar >> m_strName;
  }
}

}  // namespace label
