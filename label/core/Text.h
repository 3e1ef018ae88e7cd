#pragma once
// The model keeps Windows-1252 bytes; Qt speaks Unicode. These convert at
// the boundary (messages, settings, file names).

#include <QString>
#include <string>

#include "Cp1252.h"

namespace label {

inline QString toQString(const std::string& bytes) {
  return QString::fromStdU16String(cp1252::toUtf16(bytes));
}

inline std::string fromQString(const QString& text) {
  return cp1252::fromUtf16(text.toStdU16String());
}

// A folder (with its trailing separator) joined to a file name by plain
// concatenation, as the program always joins them; a backslash of a stored
// name is read as a separator.
inline QString joinPath(const std::string& folder, const std::string& name) {
  QString path = toQString(folder + name);
  path.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return path;
}

}  // namespace label
