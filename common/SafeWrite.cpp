#include "SafeWrite.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <dirent.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace safewrite {

namespace {

// Writes are gathered into blocks of this size.
constexpr size_t kBlock = 64 * 1024;
// The suffix of a temporary file: a dot, eight hexadecimal digits, ".tmp".
constexpr size_t kSuffixLength = 1 + 8 + 4;

std::string folderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// True for NAME + ".%08x.tmp", the name of one of our temporary files for NAME.
bool isTemporaryOf(const std::string& entry, const std::string& name) {
  if (entry.size() != name.size() + kSuffixLength || entry.compare(0, name.size(), name) != 0) return false;
  const std::string_view suffix = std::string_view(entry).substr(name.size());
  if (suffix[0] != '.' || suffix.substr(9) != ".tmp") return false;
  for (const char c : suffix.substr(1, 8))
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

// Creates a new file beside path under a name nobody else uses, and holds a
// lock on it for as long as it is open, so that other saves can tell it from
// the leftover of a save that was killed. The kernel applies the umask to the
// mode, as it does for the file being replaced.
int createTemporary(const std::string& path, unsigned mode, std::string& temp) {
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[24];
    std::snprintf(suffix, sizeof suffix, ".%08x.tmp", static_cast<unsigned>(random()));
    temp = path + suffix;
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return fd;
    }
    // Another save may have taken the file for a leftover between its
    // creation and the lock: then it is gone, and a new name is tried.
    struct stat own;
    if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &own) == 0 && own.st_nlink > 0) return fd;
    ::close(fd);
  }
  errno = EEXIST;
  return -1;
}

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace
std::string ResolveLinks(const std::string& path) {
  std::string resolved = path;
  // As many links as the system follows itself before it gives up (ELOOP).
  for (int hops = 0; hops < 40; ++hops) {
    struct stat info;
    if (::lstat(resolved.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return resolved;
    std::string target(static_cast<size_t>(info.st_size > 0 ? info.st_size : 4096) + 1, '\0');
    const ssize_t n = ::readlink(resolved.c_str(), target.data(), target.size());
    if (n <= 0 || static_cast<size_t>(n) >= target.size()) return resolved;
    target.resize(static_cast<size_t>(n));
    resolved = target[0] == '/' ? target : folderOf(resolved) + '/' + target;
  }
  return resolved;
}

void RemoveStaleTemporaries(const std::string& path) {
  const std::string folder = folderOf(path);
  const std::string name = nameOf(path);
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  const int dirFd = ::dirfd(dir);
  while (const dirent* entry = ::readdir(dir)) {
    if (!isTemporaryOf(entry->d_name, name)) continue;
    const int fd = ::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat info;
    // A running save holds the lock on its file; a killed one holds nothing.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
      ::unlinkat(dirFd, entry->d_name, 0);
    ::close(fd);
  }
  ::closedir(dir);
}

CSafeFile::CSafeFile(std::string path, unsigned newFileMode)
    : m_path(ResolveLinks(path)), m_newFileMode(newFileMode) {}

CSafeFile::~CSafeFile() {
  if (m_fd < 0) return;
  ::unlink(m_temp.c_str());
  ::close(m_fd);
}

bool CSafeFile::Fail() {
  m_errno = errno;
  m_why = std::strerror(m_errno);
  m_ok = false;
  return false;
}

bool CSafeFile::Open() {
  RemoveStaleTemporaries(m_path);
  m_fd = createTemporary(m_path, m_newFileMode, m_temp);
  if (m_fd < 0) return Fail();
  struct stat old;
  if (::stat(m_path.c_str(), &old) == 0 && ::fchmod(m_fd, old.st_mode & 07777) != 0) return Fail();
  return true;
}

bool CSafeFile::Flush() {
  if (!m_ok || m_fd < 0) return false;
  if (!writeAll(m_fd, m_buffer)) return Fail();
  m_buffer.clear();
  return true;
}

bool CSafeFile::Write(std::string_view bytes) {
  if (!m_ok || m_fd < 0) return false;
  if (m_buffer.size() + bytes.size() <= kBlock) {
    m_buffer.append(bytes);
    return true;
  }
  if (!Flush()) return false;
  if (bytes.size() <= kBlock) {
    m_buffer.append(bytes);
    return true;
  }
  return writeAll(m_fd, bytes) || Fail();
}

bool CSafeFile::Commit() {
  if (!Flush() || ::fsync(m_fd) != 0) return m_ok ? Fail() : false;
  // A second descriptor keeps the lock while the first one is closed (which
  // reports the errors of delayed writes), so that no other save takes the
  // finished file for a leftover before it is in place.
  const int keep = ::dup(m_fd);
  const int fd = m_fd;
  m_fd = keep;
  if (keep < 0 || ::close(fd) != 0 || std::rename(m_temp.c_str(), m_path.c_str()) != 0) {
    Fail();
    if (keep < 0) m_fd = fd;
    return false;  // the destructor removes the temporary file
  }
  m_fd = -1;
  ::close(keep);
  return true;
}

bool WriteFileSafely(const std::string& path, std::string_view bytes, std::string* why, unsigned newFileMode) {
  CSafeFile file(path, newFileMode);
  const bool ok = file.Open() && file.Write(bytes) && file.Commit();
  if (!ok && why) *why = file.Why();
  return ok;
}

}  // namespace safewrite
