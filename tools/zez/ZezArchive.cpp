#include "ZezArchive.h"

#include <cstdio>
#include <zlib.h>

#include "AsciiCase.h"

using namespace autorun;

namespace zez {

namespace {

std::uint32_t readU32(const std::string& bytes, size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24;
}

void appendU32(std::string& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Rules for the text of one entry; problems name the entry.
void checkText(const std::string& label, const std::string& text, Inspection& result) {
  if (text.empty()) {
    result.problems.push_back(label + ": the text holds no line");
    return;
  }
  if (text.back() != '\n')
    result.problems.push_back(label + ": the last line does not end with a line break");
  if (text.find('\0') != std::string::npos)
    result.problems.push_back(label + ": the text contains a zero byte");
  size_t start = 0, number = 1;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (end - start > kMaxLineLength)
      result.warnings.push_back(label + ": line " + std::to_string(number) + " is longer than " +
                                std::to_string(kMaxLineLength) + " bytes and is read as several lines");
    start = end + 1;
    ++number;
  }
}

}  // namespace

bool readStream(const std::string& path, std::string& bytes) {
  gzFile file = gzopen(path.c_str(), "rb");
  if (!file) return false;
  bytes.clear();
  char buf[65536];
  int got = 0;
  while ((got = gzread(file, buf, sizeof buf)) > 0) bytes.append(buf, static_cast<size_t>(got));
  int error = Z_OK;
  gzerror(file, &error);
  gzclose(file);
  return got == 0 && (error == Z_OK || error == Z_BUF_ERROR);
}

Inspection inspect(const std::string& bytes) {
  Inspection result;
  if (bytes.size() < 4 || bytes.compare(0, 4, "Vexo") != 0) {
    result.problems.push_back("the stream does not start with \"Vexo\"");
    return result;
  }
  result.isContainer = true;
  size_t at = 4;
  while (at < bytes.size()) {
    const std::string where = "entry " + std::to_string(result.entries.size() + 1);
    if (bytes.size() - at < 3 || bytes.compare(at, 3, "ZEB") != 0) {
      result.problems.push_back(where + ": no \"ZEB\" tag at byte " + std::to_string(at));
      return result;
    }
    at += 3;
    if (at >= bytes.size()) {
      result.problems.push_back(where + ": the stream ends inside the entry header");
      return result;
    }
    std::uint32_t nameLength = static_cast<unsigned char>(bytes[at++]);
    if (nameLength == 255) {
      if (bytes.size() - at < 4) {
        result.problems.push_back(where + ": the stream ends inside the entry header");
        return result;
      }
      nameLength = readU32(bytes, at);
      at += 4;
    }
    if (bytes.size() - at < static_cast<std::uint64_t>(nameLength) + 4) {
      result.problems.push_back(where + ": the stream ends inside the entry header");
      return result;
    }
    EntryInfo info;
    info.name = bytes.substr(at, nameLength);
    at += nameLength;
    const std::uint32_t size = readU32(bytes, at);
    at += 4;
    const std::string label = "entry " + std::to_string(result.entries.size() + 1) + " \"" + info.name + "\"";
    if (nameLength > kMaxNameLength)
      result.problems.push_back(label + ": the name is longer than " + std::to_string(kMaxNameLength) + " bytes");
    if (size == 0 || bytes.size() - at < size) {
      result.problems.push_back(label + ": the stream ends before the " + std::to_string(size) +
                                " bytes the entry announces");
      result.entries.push_back(std::move(info));
      return result;
    }
    info.textSize = size - 1;
    checkText(label, bytes.substr(at, size - 1), result);
    if (bytes[at + size - 1] != '\0')
      result.problems.push_back(label + ": the entry does not end with a zero byte");
    for (const EntryInfo& earlier : result.entries) {
      if (ascii::equalsNoCase(earlier.name, info.name)) {
        result.warnings.push_back(label + ": an earlier entry has the same name; lookups find only that one");
        break;
      }
    }
    result.entries.push_back(std::move(info));
    at += size;
  }
  return result;
}

std::string entryText(const std::string& fileText, std::string& text) {
  if (fileText.empty()) return "the file is empty; an entry needs at least one line";
  if (fileText.find('\0') != std::string::npos) return "the file contains a zero byte";
  text = fileText;
  if (text.back() != '\n') text += text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
  size_t start = 0, number = 1;
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    if (end - start > kMaxLineLength)
      return "line " + std::to_string(number) + " is longer than " + std::to_string(kMaxLineLength) +
             " bytes; the engine would read it as several lines";
    start = end + 1;
    ++number;
  }
  return {};
}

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

bool writeFile(const std::string& path, const std::string& bytes, bool gzip) {
  const std::string temp = path + ".tmp";
  bool ok = false;
  if (gzip) {
    if (gzFile file = gzopen(temp.c_str(), "wb9")) {
      ok = bytes.empty() || gzwrite(file, bytes.data(), static_cast<unsigned>(bytes.size())) ==
                                static_cast<int>(bytes.size());
      ok = gzclose(file) == Z_OK && ok;
    }
  } else if (std::FILE* file = std::fopen(temp.c_str(), "wb")) {
    ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    ok = std::fclose(file) == 0 && ok;
  }
  if (ok && std::rename(temp.c_str(), path.c_str()) == 0) return true;
  std::remove(temp.c_str());
  return false;
}

}  // namespace zez
