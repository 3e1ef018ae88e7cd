#include "PapierFormat.h"

#include <unordered_set>

#include "Layout.h"

namespace label {

IMPLEMENT_SERIAL(CPapierFormat, 1)

void CPapierFormat::Serialize(CArchive& ar) {
  CObject::Serialize(ar);
  // Templates may be shared between formats: the list does not claim them.
  SerializeList<CVorlage>(ar, m_Vorlagen, CArchive::referenced);
  if (ar.IsStoring()) {
    ar << m_sizeEtikette << m_strGruppe << m_nID << m_strName << m_nLabelsX << m_nRandLinks << m_nPitchX
       << m_nLabelsY << m_nRandOben << m_nPitchY;
  } else {
    ar >> m_sizeEtikette >> m_strGruppe >> m_nID >> m_strName >> m_nLabelsX >> m_nRandLinks >> m_nPitchX >>
        m_nLabelsY >> m_nRandOben >> m_nPitchY;
  }
}

void DeleteFormats(CFormatList& formats) {
  std::unordered_set<CVorlage*> templates;
  for (CPapierFormat* f : formats) {
    templates.insert(f->m_Vorlagen.begin(), f->m_Vorlagen.end());
    delete f;
  }
  for (CVorlage* v : templates) delete v;
  formats.clear();
}

void DeleteLayouts(CLayoutList& layouts) {
  for (CLayout* l : layouts) delete l;
  layouts.clear();
}

}  // namespace label
