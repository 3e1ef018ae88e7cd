// The classes the archive reader may create by name.
#include <array>

#include "Etikette.h"
#include "Layout.h"
#include "OLEObj.h"
#include "PapierFormat.h"
#include "TavikObj.h"
#include "Vorlage.h"

namespace label {

// Compares name with each registered class name in turn and returns the first match; an unknown
// name yields nullptr, so only these six types can be created by name.
const CRuntimeClass* CRuntimeClass::FromName(const std::string& name) {
  static const std::array<const CRuntimeClass*, 6> registered = {
      &CPapierFormat::runtimeClass, &CVorlage::runtimeClass, &CLayout::runtimeClass,
      &CTavikObj::runtimeClass,     &COLEObj::runtimeClass,  &CEtikette::runtimeClass};
  for (const CRuntimeClass* cls : registered) {
    if (name == cls->m_lpszClassName) return cls;
  }
  return nullptr;
}

}  // namespace label
