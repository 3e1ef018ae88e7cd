#pragma once
// The authoring side of project containers: writing them, and checking the
// bytes of one against the rules the engine's reader depends on.

#include <cstdint>
#include <string>
#include <vector>

namespace zez {

// The engine reads lines with a 1024-byte buffer: longer lines arrive split.
constexpr size_t kMaxLineLength = 1023;
constexpr size_t kMaxNameLength = 259;

struct Entry {
  std::string name;  // Windows-1252 bytes
  std::string text;  // lines, each ending with a line break
};

struct EntryInfo {
  std::string name;
  std::uint32_t textSize = 0;  // bytes of text, without the final zero byte
};

struct Inspection {
  bool isContainer = false;     // starts with the magic
  std::vector<EntryInfo> entries;  // every entry whose header could be read
  std::vector<std::string> problems;  // rules broken, one sentence each
  std::vector<std::string> warnings;  // legal but probably not meant
};

// The decompressed bytes of a file, read through zlib's gzip reader (plain
// files pass unchanged). False when the file cannot be read.
bool readStream(const std::string& path, std::string& bytes);

// Walks a container's bytes by its layout and checks every entry.
Inspection inspect(const std::string& bytes);

// The text of a file as an entry must hold it: a final line break is added
// when missing (CR LF when the text uses CR LF). Empty on success, else why
// the text cannot be stored so that the engine reads it back line for line.
std::string entryText(const std::string& fileText, std::string& text);

// The container's bytes for the entries, in order.
std::string serialise(const std::vector<Entry>& entries);

// Writes bytes to path, gzip-compressed or plain. The file is replaced only
// when the new one is completely written.
bool writeFile(const std::string& path, const std::string& bytes, bool gzip);

}  // namespace zez
