#pragma once
// Qt's own texts (file and colour dialogs, the context menu of the text
// fields, the standard buttons) in German, like the rest of the program,
// whatever language the desktop runs in.

class QCoreApplication;

namespace label {

// Installs Qt's German translations; false when they are not installed.
bool InstallQtGerman(QCoreApplication& app);

}  // namespace label
