#pragma once
// The keys of the page and its window (section "Main"), of the rescaling
// (any section), and the element kinds with their keys (see KeyTable.h).
// The page makes its elements from this table.

#include <memory>
#include <span>
#include <string_view>

#include "KeyTable.h"

namespace autorun {

class CElement;

// [Main]: the window, the page and the design screen size.
KeyTable mainKeys();
// Any section: the sizes and positions that follow the screen size.
KeyTable rescaleKeys();

struct CElementKind {
  std::string_view type;  // what "type" starts with, in any letter case
  KeyTable keys;
  std::string_view meaning;
  std::unique_ptr<CElement> (*create)();
  bool (*is)(const CElement& element);  // true for an element of this kind
};

// In the order the types are tested: "ImageList" before "Image".
std::span<const CElementKind> elementKinds();
// The kind whose type the value starts with; null for none.
const CElementKind* elementKindOf(std::string_view type);
// The kind of an element; null for an object that is none.
const CElementKind* elementKindOf(const CElement& element);

}  // namespace autorun
