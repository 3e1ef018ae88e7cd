#pragma once
// A named list of field objects: the design that templates show.

#include <string>
#include <vector>

#include "Archive.h"
#include "TavikObj.h"

class CLayout : public CObject {
 public:
  static const CRuntimeClass runtimeClass;
  static CObject* CreateObject() { return new CLayout; }
  const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }

  CLayout() = default;
  ~CLayout() override;
  CLayout(const CLayout&) = delete;
  CLayout& operator=(const CLayout&) = delete;

  void Serialize(CArchive& ar) override;

  std::string m_strName;
  std::vector<CTavikObj*> m_Objekte;  // owned, in drawing order
};

using CLayoutList = std::vector<CLayout*>;
