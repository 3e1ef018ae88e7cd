#pragma once
// The authoring side of project containers: writing them, and checking one
// against the rules the engine's reader depends on.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zez {

// The engine reads lines with a 1024-byte buffer: a line that takes more than
// 1023 bytes with its line break arrives split.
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
  std::string readError;              // why the file could not be read at all
  bool isContainer = false;           // starts with the magic
  std::vector<EntryInfo> entries;     // every entry whose header could be read
  std::vector<std::string> problems;  // rules broken, one sentence each
  std::vector<std::string> warnings;  // legal but probably not meant
};

// Reads a file through zlib's gzip reader (plain files pass unchanged) and
// checks every entry. Only a piece of the stream is held at a time. limit is
// the engine's: where the entries would take more memory than that when read
// whole (see autorun::CZezStream), the engine stops reading, and so does this.
Inspection inspect(const std::string& path, std::uint64_t limit);

// The text of a file as an entry must hold it: a final line break is added
// when missing (CR LF when the text uses CR LF). Empty on success, else why
// the text cannot be stored at all. Lines that the engine will read as
// several are stored as they are; warning then says which.
std::string entryText(const std::string& fileText, std::string& text, std::string* warning = nullptr);

// What the engine holds in memory for the entry when it reads a container
// whole; the entries of a container together must stay within its limit.
std::uint64_t entryCost(const Entry& entry);

// The container's bytes for the entries, in order.
std::string serialise(const std::vector<Entry>& entries);

// The bytes as one gzip member, compressed hard: containers are written once
// and read from CDs.
bool gzip(const std::string& bytes, std::string& out);

// Writes bytes to path, gzip-compressed or plain, so that a failure leaves
// the previous file as it was; why tells what went wrong.
bool writeFile(const std::string& path, const std::string& bytes, bool compress, std::string* why = nullptr);

// A name as it can be shown one per line: control characters, the bytes that
// Windows-1252 leaves undefined and the backslash become escapes ("\x1b",
// "\\"). The result is Windows-1252.
std::string printable(std::string_view name);

// "1 entry", "2 entries".
std::string entryCount(size_t count);

// A memory size as people read it: "256 MB", or bytes when not whole megabytes.
std::string sizeText(std::uint64_t bytes);

}  // namespace zez
