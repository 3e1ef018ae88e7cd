#pragma once
// Folders in shared places (the temporary folder) that belong to this user
// alone: made with mode 0700, and used only when they are real folders (no
// links) owned by the user and closed to others. A folder someone else made
// under the expected name is refused, never followed.

#include <string>

namespace privatefolder {

// Makes the folder (the file system's name, UTF-8) when it is missing and
// checks it; false with the reason when it may not be used.
bool ensure(const std::string& path, std::string& reason);

}  // namespace privatefolder
