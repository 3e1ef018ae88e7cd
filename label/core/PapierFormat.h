#pragma once
// The geometry of one kind of label sheet and the templates printed on it.
// Lengths in tenths of a millimetre.

#include <cstdint>
#include <string>
#include <vector>

#include "Archive.h"
#include "Layout.h"
#include "Vorlage.h"

namespace label {

class CPapierFormat : public CObject {
  DECLARE_SERIAL(CPapierFormat)

 public:
  CPapierFormat() = default;

  void Serialize(CArchive& ar) override;

  // The layout of the first template, which a stack takes when nothing else
  // is chosen; null without templates.
  CLayout* FirstLayout() const;

  // Templates may be shared by several formats, so a format does not delete
  // them; DeleteFormats frees each template once.
  std::vector<CVorlage*> m_Vorlagen;
  int32_t m_nID = 0;
  std::string m_strGruppe;
  std::string m_strName;
  int32_t m_nLabelsY = 1;
  int32_t m_nLabelsX = 1;
  int32_t m_nRandOben = 0;
  int32_t m_nRandLinks = 0;
  int32_t m_nPitchY = 10;
  int32_t m_nPitchX = 10;
  CSize m_sizeEtikette{10, 10};
};

using CFormatList = std::vector<CPapierFormat*>;

// The smallest number from 0 that no format of the list uses.
int32_t FreeFormatId(const CFormatList& formats);
// Whether a format of the list belongs to the group.
bool HasGroup(const CFormatList& formats, const std::string& group);
// Inserts a format at the end of its group's run, or at the end of the list
// when no format has its group: the formats of a group stand together.
void InsertIntoGroup(CFormatList& formats, CPapierFormat* format);

// Deletes every format of the list and every template they hold (each once),
// and empties the list. Layouts are not touched.
void DeleteFormats(CFormatList& formats);
// Deletes every layout of the list and empties it.
void DeleteLayouts(CLayoutList& layouts);

}  // namespace label
