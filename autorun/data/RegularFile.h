#pragma once
// Files a project names are read only when they are regular files: a named
// pipe, a device or a folder is refused as a missing file is, and is opened
// without blocking, so that a pipe without a writer cannot hang the program.
// Paths are the file system's names (UTF-8).

#include <cstddef>
#include <string>

namespace regularfile {

// True when the path names a regular file (after links); opens nothing.
bool isRegular(const std::string& path);

// A descriptor for reading the regular file, or -1 for anything else. The
// caller closes it.
int openForReading(const std::string& path);

// The whole regular file when it has at most maxSize bytes.
bool readAll(const std::string& path, std::size_t maxSize, std::string& bytes);

}  // namespace regularfile
