#include "SafeSave.h"

#include <QSaveFile>
#include <exception>

namespace label {

SaveResult SaveFileSafely(const QString& path, const std::function<bool(QIODevice&)>& write) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return SaveResult::openFailed;
  bool ok = false;
  try {
    ok = write(file);
  } catch (const std::exception&) {
    ok = false;
  }
  if (!ok) {
    file.cancelWriting();
    return SaveResult::writeFailed;
  }
  return file.commit() ? SaveResult::saved : SaveResult::writeFailed;
}

}  // namespace label
