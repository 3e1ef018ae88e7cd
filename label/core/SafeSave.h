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
// A symbolic link is written through to its file. When the system refused
// the save, `why` (if given) says why, for the line after the path in a
// message: "Kein Platz auf dem Datenträger", "Schreibgeschützt" or the
// system's own words; it stays empty when `write` gave up by itself.
SaveResult SaveFileSafely(const QString& path, const std::function<bool(QIODevice&)>& write,
                          QString* why = nullptr);

// The reason for a system error number, as above.
QString SaveErrorText(int error);

// "TEXT\nPATH\nWHY", or without the last line when there is no reason.
QString SaveFailure(const QString& text, const QString& path, const QString& why);

}  // namespace label
