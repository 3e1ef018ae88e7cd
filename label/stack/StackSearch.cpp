/*
 * Scans a stack's labels for the first text field flagged as its search field and pairs each hit
 * with the label's place, counted from 1; it also lists a folder's stack files by pattern, ordered
 * by name.
 */
#include "StackSearch.h"

#include <QDir>

#include "Etikette.h"

namespace label {

const CTavikObj* SearchField(const CEtikette& label) {
  for (const CTavikObj* field : label.m_Texte)
    if (field->m_bSuchfeld) return field;
  return nullptr;
}

std::vector<CSearchHit> SearchHits(const CEtikettenListe& labels) {
  std::vector<CSearchHit> hits;
  int32_t number = 0;
  for (const CEtikette* label : labels) {
    // Counted before the check, so labels without a search field still use up their number: hits
    // on the 1st and 3rd label read 1 and 3.
    ++number;
    if (const CTavikObj* field = SearchField(*label)) hits.push_back({number, field->m_strText});
  }
  return hits;
}

QStringList StackFilesIn(const QString& folder) {
  return QDir(folder).entryList({QStringLiteral("*.et2")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

}  // namespace label
