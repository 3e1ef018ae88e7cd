/*
 * Serializes a template as a reference to its possibly shared layout, then its name, read back in
 * that order.
 */
#include "Vorlage.h"

#include "Layout.h"

namespace label {

IMPLEMENT_SERIAL(CVorlage, 1)

void CVorlage::Serialize(CArchive& ar) {
  CObject::Serialize(ar);
  if (ar.IsStoring()) {
    ar.WriteObject(m_pLayout);
    ar << m_strName;
  } else {
    m_pLayout = static_cast<CLayout*>(ar.ReadObject(&CLayout::runtimeClass, CArchive::referenced));
    ar >> m_strName;
  }
}

}  // namespace label
