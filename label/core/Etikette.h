#pragma once
// One label of a stack: its own copies of the layout's fields.

#include <cstdint>
#include <vector>

#include "Archive.h"
#include "OLEObj.h"
#include "TavikObj.h"

namespace label {

class CEtikette : public CObject {
  DECLARE_SERIAL(CEtikette)

 public:
  CEtikette() = default;
  ~CEtikette() override;

  void Serialize(CArchive& ar) override;

  // True when every text field still shows its default text.
  bool IsBlank() const;

  int32_t m_bChanged = 0;  // never saved
  std::vector<COLEObj*> m_Symbole;  // owned
  std::vector<CTavikObj*> m_Texte;  // owned
  int32_t m_nAnzahl = 1;
  int32_t m_nStatus = 0;
};

}  // namespace label
