/*
 * Writes a file through safewrite::CSafeFile. The caller's writer fills a QIODevice wrapping the
 * temporary file, and the file is committed only when the writer succeeds. Otherwise the failure
 * reason is taken from the file's error number.
 */
#include "SafeSave.h"

#include <QFile>
#include <QIODevice>
#include <cerrno>
#include <exception>

#include "SafeWrite.h"

namespace label {

namespace {

// The temporary file of a safe save as a device for the archive stream and
// the writers: a refused write fails the write at once.
class CSafeDevice : public QIODevice {
 public:
  // Unbuffered, so each write reaches CSafeFile at once and a refusal fails that very write rather
  // than a later flush.
  explicit CSafeDevice(safewrite::CSafeFile& file) : m_file(file) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* data, qint64 size) override {
    return m_file.Write(std::string_view(data, static_cast<size_t>(size))) ? size : -1;
  }

 private:
  safewrite::CSafeFile& m_file;
};

}  // namespace

QString SaveErrorText(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT: return QStringLiteral("Kein Platz auf dem Datenträger");
    case EROFS:
    case EACCES:
    case EPERM: return QStringLiteral("Schreibgeschützt");
    default: return qt_error_string(error);
  }
}

QString SaveFailure(const QString& text, const QString& path, const QString& why) {
  return text + QLatin1Char('\n') + path + (why.isEmpty() ? QString() : QLatin1Char('\n') + why);
}

SaveResult SaveFileSafely(const QString& path, const std::function<bool(QIODevice&)>& write, QString* why) {
  safewrite::CSafeFile file(QFile::encodeName(path).toStdString());
  const auto failed = [&](SaveResult result) {
    // An error number of 0 means the writer gave up by itself, so the reason stays empty.
    if (why) *why = file.Error() != 0 ? SaveErrorText(file.Error()) : QString();
    return result;
  };
  if (!file.Open()) return failed(SaveResult::openFailed);
  bool ok = false;
  {
    CSafeDevice device(file);
    try {
      ok = write(device);
    } catch (const std::exception&) {
      ok = false;
    }
  }
  if (ok && file.Commit()) return SaveResult::saved;
  return failed(SaveResult::writeFailed);
}

}  // namespace label
