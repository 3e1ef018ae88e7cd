/*
 * Replaces a file in one step. createTemporary makes a sibling file with O_EXCL, and
 * WriteFileSafely gives it the old file's mode, writes and flushes it, closes it and renames it
 * over the target. On any failure the temporary file is unlinked and errno's text goes to why.
 */
#include "SafeWrite.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace autorun {

namespace {

// Creates a new file beside path under a name nobody else uses. The kernel
// applies the umask to the mode, as it does for the file being replaced.
int createTemporary(const std::string& path, std::string& temp) {
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[24];
    std::snprintf(suffix, sizeof suffix, ".%08x.tmp", static_cast<unsigned>(random()));
    temp = path + suffix;
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // Only a name clash is retried, at most 100 times; any other error returns -1 with errno set.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    // A write of nothing counts as a failure, not as a retry.
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace

bool WriteFileSafely(const std::string& path, std::string_view bytes, std::string* why) {
  std::string temp;
  const int fd = createTemporary(path, temp);
  if (fd < 0) {
    if (why) *why = std::strerror(errno);
    return false;
  }
  struct stat old;
  bool ok = (::stat(path.c_str(), &old) != 0 || ::fchmod(fd, old.st_mode & 07777) == 0) &&
            writeAll(fd, bytes) && ::fsync(fd) == 0;
  // errno is saved before close can overwrite it, so why reports the first step that failed.
  int error = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    if (why) *why = std::strerror(error);
  }
  return ok;
}

}  // namespace autorun
