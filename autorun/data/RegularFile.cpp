#include "RegularFile.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace regularfile {

bool isRegular(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

int openForReading(const std::string& path) {
  // O_NONBLOCK keeps the open itself from waiting for a pipe's writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

bool readAll(const std::string& path, std::size_t maxSize, std::string& bytes) {
  const int fd = openForReading(path);
  if (fd < 0) return false;
  struct stat info;
  bool ok = ::fstat(fd, &info) == 0 && static_cast<std::size_t>(info.st_size) <= maxSize;
  std::string text;
  // The size can change while the file is read: never more than the limit.
  char buffer[65536];
  while (ok) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    if (text.size() + static_cast<std::size_t>(n) > maxSize)
      ok = false;
    else
      text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  if (ok) bytes = std::move(text);
  return ok;
}

}  // namespace regularfile
