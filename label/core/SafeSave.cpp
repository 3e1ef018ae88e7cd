#include "SafeSave.h"

#include <QFile>
#include <QIODevice>
#include <exception>

#include "SafeWrite.h"

namespace label {

namespace {

// The temporary file of a safe save as a device for the archive stream and
// the writers: a refused write fails the write at once.
class CSafeDevice : public QIODevice {
 public:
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

SaveResult SaveFileSafely(const QString& path, const std::function<bool(QIODevice&)>& write) {
  safewrite::CSafeFile file(QFile::encodeName(path).toStdString());
  if (!file.Open()) return SaveResult::openFailed;
  bool ok = false;
  {
    CSafeDevice device(file);
    try {
      ok = write(device);
    } catch (const std::exception&) {
      ok = false;
    }
  }
  return ok && file.Commit() ? SaveResult::saved : SaveResult::writeFailed;
}

}  // namespace label
