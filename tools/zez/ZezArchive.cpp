/*
 * Reads, checks and writes gzip-compressed containers of named text entries that the autorun
 * engine loads. Each container holds "Vexo", then for each entry a "ZEB" tag, the name length, the
 * name, a little-endian 32-bit size and the text with a final zero byte. inspect streams a file
 * through Stream and feeds each entry's text to TextRules piece by piece. It charges every entry
 * against a memory budget with the engine's costs and stops where the engine stops reading.
 * serialise builds the same layout from entries that entryText has prepared, and writeFile can
 * pass the result through gzip before writing it.
 */
#include "ZezArchive.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unordered_set>

#include <zlib.h>

#include "Cp1252.h"
#include "SafeWrite.h"
#include "ZezStream.h"

using autorun::CZezStream;

namespace zez {

namespace {

// Writes the value lowest byte first: 0x0102 becomes the bytes 02 01 00 00, the order that readU32
// puts back together.
void appendU32(std::string& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The rules of one entry's text, fed in pieces as the stream delivers them.
class TextRules {
 public:
  // Every byte counts toward the size, but a line's length is checked only when its line feed
  // arrives, so a last line without one is never counted as long. Example, if kMaxLineLength were
  // 4: "abcdefg\n" is one long line of 8 bytes and two engine reads, since the pending count
  // reaches 4 after "abcd" and again at the line feed.
  void feed(std::string_view piece) {
    for (const char c : piece) {
      ++m_nBytes;
      ++m_nLineLength;
      ++m_nPending;
      if (c == '\0') m_bZero = true;
      if (c == '\n') {
        if (m_nLineLength > kMaxLineLength) {
          // Only the first long line's number is kept; later ones just raise the count that
          // longLineText reports.
          if (m_nLongLines++ == 0) m_nFirstLongLine = m_nLine;
        }
        ++m_nLine;
        m_nLineLength = 0;
      }
      // One read of the engine's line reader ends at a line feed or a full buffer.
      if (c == '\n' || m_nPending == kMaxLineLength) {
        ++m_nReads;
        m_nPending = 0;
      }
      m_cLast = c;
    }
  }

  bool empty() const { return m_nBytes == 0; }
  bool endsWithLineBreak() const { return m_cLast == '\n'; }
  bool hasZero() const { return m_bZero; }
  size_t longLines() const { return m_nLongLines; }
  size_t firstLongLine() const { return m_nFirstLongLine; }
  // What the engine's lines of this text take in memory.
  std::uint64_t cost() const { return m_nBytes + (m_nReads + (m_nPending > 0)) * CZezStream::kLineCost; }

 private:
  std::uint64_t m_nBytes = 0;
  std::uint64_t m_nReads = 0;
  size_t m_nPending = 0;     // bytes of the engine's current read
  size_t m_nLineLength = 0;  // bytes of the current line, with its line break
  // Lines are numbered from 1, as the messages give them.
  size_t m_nLine = 1;
  size_t m_nLongLines = 0;
  size_t m_nFirstLongLine = 0;
  bool m_bZero = false;
  char m_cLast = 0;
};

std::string longLineText(const TextRules& rules) {
  std::string text = "line " + std::to_string(rules.firstLongLine()) + " is longer than " +
                     std::to_string(kMaxLineLength) + " bytes with its line break";
  if (const size_t more = rules.longLines() - 1; more > 0)
    text += " (and " + std::to_string(more) + (more == 1 ? " more line)" : " more lines)");
  return text;
}

// What the engine holds for an entry when it reads a container whole.
std::uint64_t entryCost(size_t nameLength, const TextRules& rules) {
  // Adds a fixed cost per entry, the name's bytes and the text's cost, giving the figure that
  // inspect subtracts from its budget.
  return CZezStream::kEntryCost + nameLength + rules.cost();
}

bool isControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

// A ".." between separators, either kind of them.
bool hasParentStep(const std::string& name) {
  // Walks the name segment by segment: "a/../b" splits into "a", "..", "b" and the second segment
  // matches, while "a..b" is one segment and does not match.
  size_t start = 0;
  for (;;) {
    const size_t end = name.find_first_of("/\\", start);
    if (name.compare(start, end == std::string::npos ? std::string::npos : end - start, "..") == 0) return true;
    if (end == std::string::npos) return false;
    start = end + 1;
  }
}

// Names that are legal but that a tool would trip over when it takes them for
// file names.
void checkName(const std::string& label, const std::string& name, Inspection& result) {
  if (name.empty()) {
    result.warnings.push_back(label + ": the name is empty");
    return;
  }
  // A letter followed by a colon, as in "C:x", counts as a drive and so as an absolute path.
  const bool drive = name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]));
  if (name[0] == '/' || name[0] == '\\' || drive) result.warnings.push_back(label + ": the name is an absolute path");
  if (hasParentStep(name)) result.warnings.push_back(label + ": the name contains \"..\"");
  if (name.find('\\') != std::string::npos) result.warnings.push_back(label + ": the name contains a backslash");
  if (std::any_of(name.begin(), name.end(), [](char c) { return isControl(static_cast<unsigned char>(c)); }))
    result.warnings.push_back(label + ": the name contains control characters");
}

// The decompressed stream of a file, its position and why it stopped early.
class Stream {
 public:
  // Owns the handle: the destructor closes it, which is why copying is deleted.
  explicit Stream(gzFile file) : m_file(file) {}
  ~Stream() { gzclose(m_file); }
  Stream(const Stream&) = delete;
  Stream& operator=(const Stream&) = delete;

  // Up to count bytes; fewer at the end of the data or when reading fails.
  size_t read(char* to, size_t count) {
    size_t done = 0;
    while (done < count) {
      // Each gzread asks for at most 1 MiB, because it takes an unsigned count and returns an int.
      const unsigned piece = static_cast<unsigned>(std::min<size_t>(count - done, 1 << 20));
      const int got = gzread(m_file, to + done, piece);
      if (got > 0) done += static_cast<size_t>(got);
      // A short piece means the data ended or failed; gzerror tells which, and a clean end leaves
      // the failure empty.
      if (got != static_cast<int>(piece)) {
        int error = Z_OK;
        const char* message = gzerror(m_file, &error);
        if (error == Z_ERRNO) m_strFailure = std::strerror(errno);
        else if (error != Z_OK) m_strFailure = message;
        break;
      }
    }
    // Counts the decompressed bytes delivered, which the messages give as the place where the data
    // broke off.
    m_nAt += done;
    return done;
  }

  bool readU32(std::uint32_t& value) {
    unsigned char b[4];
    if (read(reinterpret_cast<char*>(b), 4) != 4) return false;
    value = static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
            static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
    return true;
  }

  std::uint64_t at() const { return m_nAt; }
  // Empty when the data simply ended; else zlib's or the system's reason.
  const std::string& failure() const { return m_strFailure; }

 private:
  gzFile m_file;
  std::uint64_t m_nAt = 0;
  std::string m_strFailure;
};

// What to say when the stream ends inside something: a damaged or cut-off
// compressed stream is named as such.
std::string endsEarly(const Stream& in, const std::string& what) {
  if (in.failure().empty()) return what;
  return what + " (the compressed data breaks off or is damaged after byte " + std::to_string(in.at()) +
         ": " + in.failure() + ")";
}

std::string folded(const std::string& name) {
  std::string out = name;
  std::transform(out.begin(), out.end(), out.begin(), cp1252::toLower);
  return out;
}

}  // namespace

Inspection inspect(const std::string& path, std::uint64_t limit) {
  Inspection result;
  // errno is cleared first so that a failure with errno still zero can be told apart; such a
  // failure is reported as lack of memory.
  errno = 0;
  gzFile file = gzopen(path.c_str(), "rb");
  if (!file) {
    result.readError = errno ? std::strerror(errno) : "out of memory";
    return result;
  }
  Stream in(file);
  char magic[4];
  const size_t magicRead = in.read(magic, 4);
  // A short read with a reason is a read error. A short read at a clean end, like wrong bytes,
  // only means the file is no container, and isContainer stays false.
  if (magicRead < 4 && !in.failure().empty()) {
    result.readError = in.failure();
    return result;
  }
  if (magicRead < 4 || std::memcmp(magic, "Vexo", 4) != 0) {
    result.problems.push_back("the stream does not start with \"Vexo\"");
    return result;
  }
  result.isContainer = true;

  const std::string limitText = sizeText(limit);
  std::uint64_t budget = limit;
  std::unordered_set<std::string> names;  // folded, for the duplicate warning
  std::string buf(65536, '\0');
  // Each pass reads one entry. Every problem that stops reading returns at once, and it records
  // the entry only when its header was complete.
  for (;;) {
    const std::string where = "entry " + std::to_string(result.entries.size() + 1);
    const std::uint64_t tagAt = in.at();
    char tag[3];
    const size_t tagRead = in.read(tag, 3);
    // No byte at all where a tag would start is the normal end of the container, unless the stream
    // failed at that point.
    if (tagRead == 0) {
      if (!in.failure().empty())
        result.problems.push_back("the compressed data breaks off or is damaged after byte " +
                                  std::to_string(in.at()) + ": " + in.failure());
      return result;
    }
    if (tagRead < 3 || std::memcmp(tag, "ZEB", 3) != 0) {
      result.problems.push_back(
          endsEarly(in, where + ": no \"ZEB\" tag at byte " + std::to_string(tagAt)));
      return result;
    }
    const std::string headerEnds = where + ": the stream ends inside the entry header";
    unsigned char shortLength = 0;
    // The length byte 255 means a 32-bit length follows; serialise uses that form for names of 255
    // bytes and more.
    bool complete = in.read(reinterpret_cast<char*>(&shortLength), 1) == 1;
    std::uint32_t nameLength = shortLength;
    if (complete && shortLength == 255) complete = in.readU32(nameLength);
    // A name is shown up to the longest the format allows; the rest is passed over.
    EntryInfo info;
    // Only up to kMaxNameLength bytes are kept; the rest is read into buf and dropped, so a huge
    // announced length never allocates.
    info.name.resize(complete ? std::min<size_t>(nameLength, kMaxNameLength) : 0);
    complete = complete && in.read(info.name.data(), info.name.size()) == info.name.size();
    for (std::uint64_t left = nameLength - info.name.size(); complete && left > 0;) {
      const size_t got = in.read(buf.data(), static_cast<size_t>(std::min<std::uint64_t>(left, buf.size())));
      complete = got > 0;
      left -= got;
    }
    std::uint32_t size = 0;
    if (!complete || !in.readU32(size)) {
      result.problems.push_back(endsEarly(in, headerEnds));
      return result;
    }

    const std::string label = "entry " + std::to_string(result.entries.size() + 1) + " \"" +
                              printable(info.name) + (nameLength > kMaxNameLength ? "...\"" : "\"");
    if (nameLength > kMaxNameLength)
      result.problems.push_back(label + ": the name is longer than " + std::to_string(kMaxNameLength) + " bytes");
    checkName(label, info.name, result);
    // The size counts the final zero byte, so 0 cannot describe any entry.
    if (size == 0) {
      result.problems.push_back(label + ": the entry announces 0 bytes, not even its final zero byte");
      result.entries.push_back(std::move(info));
      return result;
    }
    if (size > limit) {
      result.problems.push_back(label + ": the entry announces " + std::to_string(size) +
                                " bytes, more than the limit of " + limitText + "; autorun stops reading here");
      result.entries.push_back(std::move(info));
      return result;
    }
    const std::string overLimit = label + ": the entries up to here take more than the limit of " + limitText +
                                  " in memory; autorun stops reading here";
    // The engine refuses, before reading, a text that cannot fit in what is left.
    if (CZezStream::kEntryCost + info.name.size() + size > budget) {
      result.problems.push_back(overLimit);
      result.entries.push_back(std::move(info));
      return result;
    }

    TextRules rules;
    // The size - 1 text bytes follow, and the zero byte is read separately. The running cost is
    // checked after each piece of up to 64 KiB, so a text that outgrows the budget stops reading
    // before the rest is decompressed.
    std::uint64_t left = size - 1;
    while (left > 0) {
      const size_t got = in.read(buf.data(), static_cast<size_t>(std::min<std::uint64_t>(left, buf.size())));
      if (got == 0) break;
      rules.feed(std::string_view(buf.data(), got));
      left -= got;
      if (entryCost(info.name.size(), rules) > budget) {
        result.problems.push_back(overLimit);
        result.entries.push_back(std::move(info));
        return result;
      }
    }
    char last = 0;
    // left > 0 means a piece came back empty, so the text itself was cut short; otherwise the
    // final byte must still arrive.
    if (left > 0 || in.read(&last, 1) != 1) {
      result.problems.push_back(
          endsEarly(in, label + ": the stream ends before the " + std::to_string(size) + " bytes the entry announces"));
      result.entries.push_back(std::move(info));
      return result;
    }
    // Only a complete entry is charged, and the subtraction cannot wrap: the checks during reading
    // already made sure this cost fits the budget.
    budget -= entryCost(info.name.size(), rules);
    info.textSize = size - 1;

    if (rules.empty()) result.problems.push_back(label + ": the text holds no line");
    else if (!rules.endsWithLineBreak())
      result.problems.push_back(label + ": the last line does not end with a line break");
    if (rules.hasZero()) result.problems.push_back(label + ": the text contains a zero byte");
    if (last != '\0') result.problems.push_back(label + ": the entry does not end with a zero byte");
    if (rules.longLines() > 0)
      result.warnings.push_back(label + ": " + longLineText(rules) + " and is read as several lines");
    // Names are compared after cp1252::toLower folding, so "Ab" and "aB" count as the same name.
    if (!names.insert(folded(info.name)).second)
      result.warnings.push_back(label + ": an earlier entry has the same name; lookups find only that one");
    result.entries.push_back(std::move(info));
  }
}

// Returns an empty string on success, with the prepared text in `text`; otherwise it returns the
// reason. A missing final line break is added in the file's own style: CRLF if the text holds any
// "\r\n", else LF. `warning` is cleared and set only on success, and `text` is left untouched when
// the file is empty.
std::string entryText(const std::string& fileText, std::string& text, std::string* warning) {
  if (fileText.empty()) return "the file is empty; an entry needs at least one line";
  text = fileText;
  if (text.back() != '\n') text += text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
  TextRules rules;
  rules.feed(text);
  if (rules.hasZero()) return "the file contains a zero byte";
  if (warning) warning->clear();
  if (rules.longLines() > 0 && warning) *warning = longLineText(rules) + " and is read as several lines";
  return {};
}

// The same figure that inspect charges for this entry when it reads it from a container.
std::uint64_t entryCost(const Entry& entry) {
  TextRules rules;
  rules.feed(entry.text);
  return entryCost(entry.name.size(), rules);
}

// Example: the name "a" with the text "x\n" becomes "ZEB", 01, "a", 03 00 00 00, "x\n", 00, where
// the size counts the zero byte. A name of 255 bytes or more takes the byte 255 and a 32-bit
// length.
std::string serialise(const std::vector<Entry>& entries) {
  std::string out = "Vexo";
  for (const Entry& entry : entries) {
    out += "ZEB";
    if (entry.name.size() < 255) {
      out += static_cast<char>(entry.name.size());
    } else {
      out += static_cast<char>(255);
      appendU32(out, static_cast<std::uint32_t>(entry.name.size()));
    }
    out += entry.name;
    appendU32(out, static_cast<std::uint32_t>(entry.text.size() + 1));
    out += entry.text;
    out += '\0';
  }
  return out;
}

bool gzip(const std::string& bytes, std::string& out) {
  z_stream z{};
  // windowBits 15 + 16 makes zlib write a gzip header and trailer, which gzopen reads back.
  if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) return false;
  out.clear();
  char buf[65536];
  size_t at = 0;
  int status = Z_OK;
  while (status == Z_OK) {
    // Input goes in pieces of at most 1 GiB, because avail_in is an unsigned int. Only the piece
    // that reaches the end is deflated with Z_FINISH.
    const size_t piece = std::min<size_t>(bytes.size() - at, 1 << 30);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data() + at));
    z.avail_in = static_cast<uInt>(piece);
    const bool last = at + piece == bytes.size();
    // Output is drained 64 KiB at a time for as long as deflate fills the buffer completely.
    do {
      z.next_out = reinterpret_cast<Bytef*>(buf);
      z.avail_out = sizeof buf;
      status = deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
      out.append(buf, sizeof buf - z.avail_out);
    } while (z.avail_out == 0 && status == Z_OK);
    // Only consumed bytes advance `at`, and unconsumed input is fed again in the next pass. Empty
    // input is a single Z_FINISH call that ends the stream at once.
    at += piece - z.avail_in;
  }
  deflateEnd(&z);
  // Succeeds only when deflate reached the stream's end; any other status also ends the loop and
  // fails.
  return status == Z_STREAM_END;
}

bool writeFile(const std::string& path, const std::string& bytes, bool compress, std::string* why) {
  // Both paths write through WriteFileSafely, and `why` gets the reason on failure. When
  // compression fails, nothing is written.
  if (!compress) return safewrite::WriteFileSafely(path, bytes, why);
  std::string compressed;
  if (!gzip(bytes, compressed)) {
    if (why) *why = "the compression failed";
    return false;
  }
  return safewrite::WriteFileSafely(path, compressed, why);
}

// Backslashes are doubled, so an escape such as "\x1b" made from the byte 0x1B cannot be mistaken
// for a name that holds those four characters. The five-byte buffer fits the four characters and
// the terminator.
std::string printable(std::string_view name) {
  std::string out;
  for (const char c : name) {
    const auto b = static_cast<unsigned char>(c);
    // The undefined bytes become C1 controls in Unicode, which terminals obey too.
    const bool undefined = b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
    if (c == '\\') {
      out += "\\\\";
    } else if (isControl(b) || undefined) {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02x", b);
      out += escape;
    } else {
      out += c;
    }
  }
  return out;
}

// Gives "1 entry", but "0 entries" and "2 entries".
std::string entryCount(size_t count) { return std::to_string(count) + (count == 1 ? " entry" : " entries"); }

// A whole number of MiB shows as MB: 4194304 gives "4 MB", 1000 gives "1000 bytes", and 0 gives "0
// MB".
std::string sizeText(std::uint64_t bytes) {
  constexpr std::uint64_t kMB = std::uint64_t{1} << 20;
  if (bytes % kMB == 0) return std::to_string(bytes / kMB) + " MB";
  return std::to_string(bytes) + " bytes";
}

}  // namespace zez
