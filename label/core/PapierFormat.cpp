/*
 * Holds one sheet format's geometry and its template list, plus helpers over a whole format list:
 * freeing formats with their shared templates, picking a free ID and keeping each group's formats
 * together.
 */
#include "PapierFormat.h"

#include <algorithm>
#include <set>
#include <unordered_set>

#include "Layout.h"

namespace label {

CLayout* CPapierFormat::FirstLayout() const { return m_Vorlagen.empty() ? nullptr : m_Vorlagen.front()->m_pLayout; }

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
  // A set, so a template shared by several formats is deleted once, after all formats are gone.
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

int32_t FreeFormatId(const CFormatList& formats) {
  std::set<int32_t> used;
  for (const CPapierFormat* f : formats) used.insert(f->m_nID);
  int32_t id = 0;
  while (used.contains(id)) ++id;
  return id;
}

bool HasGroup(const CFormatList& formats, const std::string& group) {
  return std::any_of(formats.begin(), formats.end(),
                     [&](const CPapierFormat* f) { return f->m_strGruppe == group; });
}

void InsertIntoGroup(CFormatList& formats, CPapierFormat* format) {
  // The formats of a group stand together, so the run ends after its last one.
  const auto last = std::find_if(formats.rbegin(), formats.rend(), [&](const CPapierFormat* f) {
    return f->m_strGruppe == format->m_strGruppe;
  });
  // The reverse iterator's base() points just past the match, so for A, A, B a new A goes in
  // before B; with no match the format goes at the end.
  formats.insert(last == formats.rend() ? formats.end() : last.base(), format);
}

}  // namespace label
