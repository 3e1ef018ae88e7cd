#pragma once
// Readable variants in test failures: type code and value.

#include <ostream>

#include "Variant.h"

namespace autorun {

inline void PrintTo(const CVariant& v, std::ostream* os) {
  *os << "code " << v.code() << ' ';
  switch (v.type()) {
    case VarType::String: *os << '"' << v.text() << '"'; break;
    case VarType::R4: case VarType::R8: *os << v.real(); break;
    default: *os << v.integer(); break;
  }
}

}  // namespace autorun
