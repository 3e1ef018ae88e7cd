#include "Vorlage.h"

#include "Layout.h"

const CRuntimeClass CVorlage::runtimeClass = {"CVorlage", 1, &CVorlage::CreateObject, nullptr};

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
