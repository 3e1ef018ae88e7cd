#include "StackLock.h"

#include <QFileInfo>
#include <map>

#include <sys/stat.h>

#include "SafeWrite.h"

namespace label {

QString CStackLock::LockPath(const QString& path) {
  // Through links: every name of one stack has the same lock.
  const QFileInfo file(
      QFile::decodeName(safewrite::ResolveLinks(QFile::encodeName(path).toStdString()).c_str()));
  return file.absolutePath() + QStringLiteral("/.") + file.fileName() + QStringLiteral(".lock");
}

CStackLock::CStackLock(const QString& lockPath) : m_lock(lockPath) {
  // Stale only when its process has gone: a stack stays open for hours.
  m_lock.setStaleLockTime(0);
}

CStackLock::~CStackLock() = default;

std::shared_ptr<CStackLock> CStackLock::Take(const QString& path, CStackHolder& holder, bool& heldByOther) {
  heldByOther = false;
  // The locks this program holds, by their files.
  static std::map<QString, std::weak_ptr<CStackLock>> held;
  const QString lockPath = LockPath(path);
  if (std::shared_ptr<CStackLock> own = held[lockPath].lock()) return own;
  std::shared_ptr<CStackLock> lock(new CStackLock(lockPath));
  if (lock->m_lock.tryLock(0)) {
    held[lockPath] = lock;
    return lock;
  }
  // A folder the user may not write to holds no lock: such a stack can be
  // read, and its saves go elsewhere anyway.
  if (lock->m_lock.error() != QLockFile::LockFailedError) return nullptr;
  heldByOther = true;
  qint64 pid = 0;
  lock->m_lock.getLockInfo(&pid, &holder.host, &holder.program);
  holder.user = QFileInfo(lockPath).owner();
  return nullptr;
}

std::optional<CFileStamp> CFileStamp::Of(const QString& path) {
  struct stat info;
  if (::stat(QFile::encodeName(path).constData(), &info) != 0) return std::nullopt;
  return CFileStamp{quint64(info.st_dev), quint64(info.st_ino), qint64(info.st_size),
                    qint64(info.st_mtim.tv_sec), qint64(info.st_mtim.tv_nsec)};
}

QString HeldText(const QString& path, const CStackHolder& holder) {
  return QStringLiteral("Der Stapel %1 ist bereits geöffnet (von %2 auf %3).")
      .arg(QFileInfo(path).fileName(), holder.user.isEmpty() ? holder.program : holder.user, holder.host);
}

}  // namespace label
