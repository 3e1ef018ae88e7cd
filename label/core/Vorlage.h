#pragma once
// A template: a layout under a name within a paper format.

#include <string>

#include "Archive.h"

namespace label {

class CLayout;

class CVorlage : public CObject {
  DECLARE_SERIAL(CVorlage)

 public:
  CVorlage() = default;

  void Serialize(CArchive& ar) override;

  CLayout* m_pLayout = nullptr;  // not owned; shared with other templates
  std::string m_strName;
};

}  // namespace label
