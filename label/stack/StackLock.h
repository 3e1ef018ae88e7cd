#pragma once
// Two programs on one stack: the program that opens a stack holds a lock
// file beside it (".NAME.lock", with its process, host and program), so that
// a second one can tell and open the stack read-only. A lock whose process
// has died is taken over. The stamp of the file read tells whether someone
// else has written it since.

#include <QLockFile>
#include <QString>
#include <memory>
#include <optional>

namespace label {

// Who holds a stack: the user, the host and the program of the lock.
struct CStackHolder {
  QString user;
  QString host;
  QString program;
};

class CStackLock {
 public:
  // Locks the stack `path` (its link target), or shares the lock this
  // program holds on it already; nothing when another running program holds
  // it (then `holder` says who) or the folder takes no lock file.
  static std::shared_ptr<CStackLock> Take(const QString& path, CStackHolder& holder, bool& heldByOther);
  ~CStackLock();

  // The lock file of the stack `path`.
  static QString LockPath(const QString& path);

 private:
  explicit CStackLock(const QString& lockPath);
  QLockFile m_lock;
};

// What identifies the bytes of a file without reading them: a save puts a
// new file in place, so the file's identity, size and time change with it.
struct CFileStamp {
  quint64 device = 0, inode = 0;
  qint64 size = 0, seconds = 0, nanoseconds = 0;
  bool operator==(const CFileStamp&) const = default;
  // The stamp of the file at `path` now; none when there is no such file.
  static std::optional<CFileStamp> Of(const QString& path);
};

// "Der Stapel NAME ist bereits geöffnet (von USER auf HOST)."
QString HeldText(const QString& path, const CStackHolder& holder);

}  // namespace label
