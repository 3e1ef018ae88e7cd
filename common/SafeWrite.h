#pragma once
// Every file the programs and their tools write goes through here: the bytes
// go to a temporary file with a unique name in the same folder, which
// replaces the target only once it is completely written and flushed to the
// disk. A failed write removes the temporary file and leaves the previous
// file as it was. An existing file keeps its permissions; a new one gets the
// mode given (less the umask), so that files private to the user are never
// readable by others, not even for a moment. A path that is a symbolic link
// is written through: the link's target gets the new bytes, in its own
// folder, and the link stays. The temporary files that a killed save left
// beside the target go with the next save.

#include <string>
#include <string_view>

namespace safewrite {

// A file written piece by piece; nothing of it is seen at its path until
// Commit() succeeds. Dropped without a successful Commit(), the temporary
// file goes.
class CSafeFile {
 public:
  explicit CSafeFile(std::string path, unsigned newFileMode = 0666);
  ~CSafeFile();
  CSafeFile(const CSafeFile&) = delete;
  CSafeFile& operator=(const CSafeFile&) = delete;

  // Creates the temporary file; false when the folder does not take it.
  bool Open();
  // False once any write failed (a full disk, a file size limit); later
  // writes then do nothing.
  bool Write(std::string_view bytes);
  // Flushes to the disk and puts the file in place of the target.
  bool Commit();
  // Why the last call failed, in the system's words, and its error number
  // (ENOSPC, EROFS, ...).
  const std::string& Why() const { return m_why; }
  int Error() const { return m_errno; }
  // The file written: the path, or the file its symbolic links lead to.
  const std::string& Target() const { return m_path; }

 private:
  bool Flush();
  bool Fail();

  std::string m_path;
  unsigned m_newFileMode;
  std::string m_temp;
  int m_fd = -1;
  bool m_ok = true;
  std::string m_buffer;
  std::string m_why;
  int m_errno = 0;
};

// The file that `path` names after its symbolic links (the path itself when
// it is none); the target need not exist.
std::string ResolveLinks(const std::string& path);

// Removes the temporary files of saves of `path` that were killed before they
// finished: files named as this writer names them beside `path` that no
// running save holds.
void RemoveStaleTemporaries(const std::string& path);

// The whole file at once: true when path now holds bytes; else false, with
// the reason in why when given.
bool WriteFileSafely(const std::string& path, std::string_view bytes, std::string* why = nullptr,
                     unsigned newFileMode = 0666);

}  // namespace safewrite
