/*
 * Maps each key type to the word used for it in the author's reference and in messages; a value
 * outside the enum yields an empty view.
 */
#include "KeyTable.h"

namespace autorun {

std::string_view keyTypeName(KeyType type) {
  switch (type) {
    case KeyType::String: return "string";
    case KeyType::Text: return "text";
    case KeyType::Integer: return "integer";
    case KeyType::Decimal: return "decimal";
    case KeyType::Short: return "short";
    case KeyType::Real: return "number";
    case KeyType::Boolean: return "boolean";
    case KeyType::Variant: return "variant";
  }
  return {};
}

}  // namespace autorun
