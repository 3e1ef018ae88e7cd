#include "StackSearch.h"

#include <QDir>

#include "Etikette.h"

namespace label {

const CTavikObj* SearchField(const CEtikette& label) {
  for (const CTavikObj* field : label.m_Texte)
    if (field->m_bSuchfeld) return field;
  return nullptr;
}

QStringList StackFilesIn(const QString& folder) {
  return QDir(folder).entryList({QStringLiteral("*.et2")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

}  // namespace label
