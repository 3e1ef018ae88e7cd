#include "SafeWrite.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace safewrite {

namespace {

// Writes are gathered into blocks of this size.
constexpr size_t kBlock = 64 * 1024;

// Creates a new file beside path under a name nobody else uses. The kernel
// applies the umask to the mode, as it does for the file being replaced.
int createTemporary(const std::string& path, unsigned mode, std::string& temp) {
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[24];
    std::snprintf(suffix, sizeof suffix, ".%08x.tmp", static_cast<unsigned>(random()));
    temp = path + suffix;
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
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

CSafeFile::CSafeFile(std::string path, unsigned newFileMode) : m_path(std::move(path)), m_newFileMode(newFileMode) {}

CSafeFile::~CSafeFile() {
  if (m_fd < 0) return;
  ::close(m_fd);
  ::unlink(m_temp.c_str());
}

bool CSafeFile::Fail() {
  m_why = std::strerror(errno);
  m_ok = false;
  return false;
}

bool CSafeFile::Open() {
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
  const int fd = m_fd;
  m_fd = -1;
  if (::close(fd) != 0 || std::rename(m_temp.c_str(), m_path.c_str()) != 0) {
    Fail();
    ::unlink(m_temp.c_str());
    return false;
  }
  return true;
}

bool WriteFileSafely(const std::string& path, std::string_view bytes, std::string* why, unsigned newFileMode) {
  CSafeFile file(path, newFileMode);
  const bool ok = file.Open() && file.Write(bytes) && file.Commit();
  if (!ok && why) *why = file.Why();
  return ok;
}

}  // namespace safewrite
