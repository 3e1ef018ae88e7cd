#pragma once
// A template: a layout under a name within a paper format.

#include <string>

#include "Archive.h"

class CLayout;

class CVorlage : public CObject {
 public:
  static const CRuntimeClass runtimeClass;
  static CObject* CreateObject() { return new CVorlage; }
  const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }

  CVorlage() = default;
  CVorlage(const CVorlage&) = delete;
  CVorlage& operator=(const CVorlage&) = delete;

  void Serialize(CArchive& ar) override;

  CLayout* m_pLayout = nullptr;  // not owned; shared with other templates
  std::string m_strName;
};
