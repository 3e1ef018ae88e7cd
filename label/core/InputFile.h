#pragma once
// Files from outside (stacks, stores, JSON, INI, CSV and old stacks) are read
// only when they are regular files of a sensible size: a device never ends, a
// folder is no file, a named pipe blocks until someone writes, and a file
// larger than any the program writes would take the memory of the machine
// before it turned out to be damaged.

#include <QByteArray>
#include <QString>

class QFile;

namespace label {

// Stacks, configuration stores and their JSON form.
constexpr qint64 kMaxStackFileBytes = qint64(2) << 30;  // 2 GiB
// INI and CSV files, which are read as text whole.
constexpr qint64 kMaxTextFileBytes = qint64(64) << 20;  // 64 MiB

// Opens `file` (its name set) for reading when it is a regular file of at
// most `limit` bytes. Otherwise false and `why` says what is wrong, in words
// that follow the file's name: "ist keine Datei, sondern ein Ordner", "ist
// größer als 64 MB", or the system's reason.
bool OpenInputFile(QFile& file, qint64 limit, QString& why);

// The same, for a file named by the user on a command line, which may also be
// a pipe ("/dev/stdin"): its bytes are read up to the limit.
bool ReadInputFile(const QString& path, qint64 limit, QByteArray& bytes, QString& why);

// "PATH ist keine Datei, ...": the reason after the file's name.
inline QString InputFileProblem(const QString& path, const QString& why) {
  return path + QLatin1Char(' ') + why;
}

}  // namespace label
