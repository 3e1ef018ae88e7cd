#pragma once
// The keys that every project object, the objects with scripts, the scripts
// and each kind of script item read (see KeyTable.h).

#include <string_view>
#include <vector>

#include "KeyTable.h"

namespace autorun {

// Read by every object from its own section.
KeyTable commonKeys();
// Read by the page and the elements, which own scripts.
KeyTable scriptOwnerKeys();
// Read by a script.
KeyTable scriptKeys();
// The type names of the engine's script items, in the reference's order.
std::vector<std::string_view> itemTypeNames();
// Read by the script item of that type name (empty for an unknown name).
KeyTable itemKeys(std::string_view typeName);
// What an item of that type does, in a sentence; empty for an unknown name.
std::string_view itemMeaning(std::string_view typeName);

}  // namespace autorun
