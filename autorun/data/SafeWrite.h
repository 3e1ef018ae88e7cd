#pragma once
// Every file autorun and its tools write goes through here: the bytes go to a
// temporary file with a unique name in the same folder, which replaces the
// target only once it is completely written and flushed to the disk. A failed
// write removes the temporary file and leaves the previous file as it was.

#include <string>
#include <string_view>

namespace autorun {

// True when path now holds bytes; else false, with the reason in why when given.
// An existing file keeps its permissions.
bool WriteFileSafely(const std::string& path, std::string_view bytes, std::string* why = nullptr);

}  // namespace autorun
