#pragma once
// The start-up steps that open the first stacks, after the application has
// loaded its model (CTavikSorviaApp::StartUp). The main window is shown
// between the two.

#include <QString>

namespace label {

class CTavikSorviaDoc;

// The stack named on the command line, or a new stack when there is none.
// False when it cannot be opened: the program then ends.
bool OpenCommandLineStack(CTavikSorviaDoc& doc, const QString& commandLineFile);

// Reads "UseChanges", then reopens the stack saved last ("LRU") when there
// is one and a start format exists, also after a stack named on the command
// line (a stack already open is not opened twice). If it does not open,
// "Änderungen übernehmen" goes off.
void ReopenLastStack(CTavikSorviaDoc& doc);

}  // namespace label
