#pragma once
// A named list of field objects: the design that templates show.

#include <string>
#include <vector>

#include "Archive.h"
#include "TavikObj.h"

namespace label {

class CLayout : public CObject {
  DECLARE_SERIAL(CLayout)

 public:
  CLayout() = default;
  ~CLayout() override;

  void Serialize(CArchive& ar) override;

  std::string m_strName;
  std::vector<CTavikObj*> m_Objekte;  // owned, in drawing order
};

using CLayoutList = std::vector<CLayout*>;

}  // namespace label
