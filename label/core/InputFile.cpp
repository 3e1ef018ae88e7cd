#include "InputFile.h"

#include <QFile>
#include <cerrno>
#include <cstring>

#include <sys/stat.h>

namespace label {

namespace {

// What a path that is no regular file is, for the message.
QString kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return QStringLiteral("ein Ordner");
  if (S_ISCHR(mode) || S_ISBLK(mode)) return QStringLiteral("ein Gerät");
  if (S_ISFIFO(mode)) return QStringLiteral("eine Pipe");
  if (S_ISSOCK(mode)) return QStringLiteral("ein Socket");
  return QStringLiteral("etwas anderes");
}

QString tooLarge(qint64 limit) {
  return QStringLiteral("ist größer als %1 MB").arg(limit >> 20);
}

// Checks what `info` describes; an empty text when it may be read.
QString problemOf(const struct stat& info, qint64 limit, bool pipeAllowed) {
  if (pipeAllowed && S_ISFIFO(info.st_mode)) return QString();
  if (!S_ISREG(info.st_mode)) return QStringLiteral("ist keine Datei, sondern ") + kindOf(info.st_mode);
  if (info.st_size > limit) return tooLarge(limit);
  return QString();
}

bool open(QFile& file, qint64 limit, bool pipeAllowed, QString& why) {
  struct stat info;
  // Checked before opening, as opening a named pipe waits for a writer.
  if (::stat(QFile::encodeName(file.fileName()).constData(), &info) != 0) {
    why = QStringLiteral("ist nicht vorhanden");
    if (errno != ENOENT)
      why = QStringLiteral("kann nicht gelesen werden (%1)").arg(QString::fromLocal8Bit(strerror(errno)));
    return false;
  }
  why = problemOf(info, limit, pipeAllowed);
  if (!why.isEmpty()) return false;
  if (!file.open(QIODevice::ReadOnly)) {
    why = QStringLiteral("kann nicht gelesen werden (%1)").arg(file.errorString());
    return false;
  }
  // The file opened may not be the one looked at.
  if (::fstat(file.handle(), &info) == 0) why = problemOf(info, limit, pipeAllowed);
  if (why.isEmpty()) return true;
  file.close();
  return false;
}

}  // namespace

bool OpenInputFile(QFile& file, qint64 limit, QString& why) {
  return open(file, limit, false, why);
}

bool ReadInputFile(const QString& path, qint64 limit, QByteArray& bytes, QString& why) {
  QFile file(path);
  if (!open(file, limit, true, why)) return false;
  // A pipe tells its size only at its end: it is read in blocks, and one
  // byte more than allowed is enough to know.
  bytes.clear();
  if (!file.isSequential()) bytes.reserve(file.size());
  for (;;) {
    const QByteArray block = file.read(64 * 1024);
    if (block.isEmpty()) break;
    bytes += block;
    if (bytes.size() > limit) {
      bytes.clear();
      why = tooLarge(limit);
      return false;
    }
  }
  if (file.error() != QFileDevice::NoError) {
    why = QStringLiteral("kann nicht gelesen werden (%1)").arg(file.errorString());
    return false;
  }
  return true;
}

}  // namespace label
