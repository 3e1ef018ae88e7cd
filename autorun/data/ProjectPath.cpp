/*
 * Resolves project paths, held as Windows-1252 bytes with either separator, and decides where a
 * project may write. The constructor takes the temporary folder and the user data folder from the
 * environment. Resolve works on the text alone, while MayWrite follows links on the real file
 * system. The projectpath helpers split names and convert them to UTF-8 for file system calls.
 */
#include "ProjectPath.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include <unistd.h>

#include "Cp1252.h"

namespace autorun {

namespace {

std::string folderFromEnvironment(const char* variable, const std::string& fallback) {
  const char* value = std::getenv(variable);
  // Only an absolute value is used; an unset, empty or relative variable gives the fallback.
  // TMPDIR=/var/tmp gives "/var/tmp/".
  std::string folder = value && *value == '/' ? cp1252::fromUtf8(value) : fallback;
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

// The path with links and ".." followed as far as it exists.
std::filesystem::path real(std::string_view path) {
  std::error_code error;
  std::filesystem::path real = std::filesystem::weakly_canonical(projectpath::nativeName(path), error);
  // On error the path is empty, which inside refuses, so such a file cannot be written.
  return error ? std::filesystem::path() : real;
}

bool inside(const std::filesystem::path& folder, const std::filesystem::path& path) {
  if (folder.empty() || path.empty()) return false;
  const std::filesystem::path relative = path.lexically_relative(folder);
  // Folder /home/u/p with path /home/u/p/a.txt gives "a.txt", which is inside; /home/u/x gives
  // "../x", which is outside; the folder itself gives "." and is refused too.
  return !relative.empty() && *relative.begin() != ".." && relative != ".";
}

}  // namespace

CProjectFolders::CProjectFolders() {
  const char* home = std::getenv("HOME");
  const std::string dataHome =
      home && *home == '/' ? cp1252::fromUtf8(home) + "/.local/share" : std::string();
  m_strUserDataDir = folderFromEnvironment("XDG_DATA_HOME", dataHome);
  if (!m_strUserDataDir.empty()) m_strUserDataDir += "autorun/";
  m_strTemporaryDir =
      folderFromEnvironment("TMPDIR", "/tmp/") + "autorun-" + std::to_string(::getuid()) + "/";
}

bool CProjectFolders::MayWrite(std::string_view path) const {
  // Relative paths are always refused.
  if (path.empty() || path.front() != '/') return false;
  const std::filesystem::path target = real(path);
  // Empty folders are skipped. Each folder is followed through its links again on every call.
  for (const std::string* folder : {&m_strProjectDir, &m_strTemporaryDir, &m_strUserDataDir}) {
    if (!folder->empty() && inside(real(*folder), target)) return true;
  }
  return false;
}

std::string CProjectFolders::Resolve(std::string_view path) const {
  if (path.find(':') != std::string_view::npos) return std::string(path);
  // Absolute paths only get '\' turned into '/'; their ".." segments and trailing separators stay.
  if (!path.empty() && (path.front() == '/' || path.front() == '\\')) {
    std::string absolute(path);
    for (char& c : absolute) {
      if (c == '\\') c = '/';
    }
    return absolute;
  }
  // Both folders end in '/', so plain concatenation yields a separator.
  const std::string joined = (m_strProjectDir.empty() ? m_strProgramDir : m_strProjectDir) + std::string(path);
  std::vector<std::string> segments;
  size_t start = 0;
  // The '<=' lets the text after the last separator become the last segment.
  while (start <= joined.size()) {
    size_t end = joined.find_first_of("\\/", start);
    if (end == std::string::npos) end = joined.size();
    const std::string segment = joined.substr(start, end - start);
    if (segment == "..") {
      // At the top a ".." is dropped: "/opt/a/" with "../../../x" gives "/x".
      if (!segments.empty()) segments.pop_back();
    } else if (!segment.empty() && segment != ".") {
      segments.push_back(segment);
    }
    start = end + 1;
  }
  // Empty segments were dropped, so doubled and trailing separators vanish: "/p/" with
  // "pages\.\intro.zeb" gives "/p/pages/intro.zeb".
  std::string result = !joined.empty() && (joined.front() == '/' || joined.front() == '\\') ? "/" : "";
  for (size_t i = 0; i < segments.size(); ++i) {
    if (i > 0) result += '/';
    result += segments[i];
  }
  return result;
}

namespace projectpath {

std::string fileName(std::string_view path) {
  const size_t slash = path.find_last_of("\\/");
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string folderOf(std::string_view path) {
  const size_t slash = path.find_last_of("\\/");
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

namespace {
// Where the file name's extension starts, or npos.
size_t extensionStart(std::string_view path) {
  const size_t slash = path.find_last_of("\\/");
  const size_t dot = path.rfind('.');
  return dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash) ? dot
                                                                                           : std::string_view::npos;
}
}  // namespace

std::string extensionOf(std::string_view path) {
  const size_t dot = extensionStart(path);
  return dot == std::string_view::npos ? std::string() : std::string(path.substr(dot));
}

std::string changeExtension(std::string_view path, std::string_view extension) {
  // min turns npos into the whole length, so a name without a dot is kept whole.
  std::string result(path.substr(0, std::min(extensionStart(path), path.size())));
  result += extension;
  return result;
}

std::string nativeName(std::string_view path) { return cp1252::toUtf8(path); }

}  // namespace projectpath

}  // namespace autorun
