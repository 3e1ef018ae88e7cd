#pragma once
// Path rules of the project: file names and extensions of paths that may use
// '\' or '/' as separators.

#include <string>
#include <string_view>

namespace autorun {

namespace projectpath {

// The part after the last '\' or '/'.
std::string fileName(std::string_view path);

// Cuts at the last '.' of the whole path (even one in a folder name) and
// appends the extension; a path without any '.' gets the extension appended.
std::string changeExtension(std::string_view path, std::string_view extension);

}  // namespace projectpath

}  // namespace autorun
