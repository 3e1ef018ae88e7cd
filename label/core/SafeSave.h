#pragma once
// Every file the label program writes goes through here: the bytes go to a
// temporary file in the same folder, which replaces the target only when it
// is complete. A failed or interrupted save leaves the previous file intact.

#include <QString>
#include <functional>

class QIODevice;

namespace label {

enum class SaveResult {
  saved,
  openFailed,   // the temporary file could not be created
  writeFailed,  // writing or replacing failed; the target is unchanged
};

// `write` fills the device; it returns false or throws to abandon the save.
SaveResult SaveFileSafely(const QString& path, const std::function<bool(QIODevice&)>& write);

}  // namespace label
