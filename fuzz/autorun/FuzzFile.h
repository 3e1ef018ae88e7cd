#pragma once
// Fuzz inputs as files: the readers under test take paths, so each input is
// written to an anonymous in-memory file and named through /proc.

#include <string>
#include <sys/mman.h>
#include <unistd.h>

class FuzzFile {
 public:
  FuzzFile() : m_fd(memfd_create("fuzz", 0)) {}
  ~FuzzFile() {
    if (m_fd >= 0) close(m_fd);
  }
  FuzzFile(const FuzzFile&) = delete;
  FuzzFile& operator=(const FuzzFile&) = delete;

  int fd() const { return m_fd; }
  std::string path() const { return "/proc/self/fd/" + std::to_string(m_fd); }

  bool write(const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
      const ssize_t n = ::write(m_fd, p, size);
      if (n <= 0) return false;
      p += n;
      size -= static_cast<size_t>(n);
    }
    return true;
  }

 private:
  int m_fd;
};
