#pragma once
// The start-up steps that open the first stacks, after the application has
// loaded its model (CTavikSorviaApp::StartUp). The main window is shown
// between the two.

#include <QString>

namespace label {

class CTavikSorviaDoc;

// The stack named on the command line, or a new stack when there is none or
// it cannot be opened (the user has been told why).
void OpenCommandLineStack(CTavikSorviaDoc& doc, const QString& commandLineFile);

// Reads "UseChanges"; when no stack was named on the command line, reopens
// the stack saved last ("LRU") when there is one and a start format exists.
// If it does not open, "Änderungen übernehmen" goes off. A stack the user
// named stays open.
void ReopenLastStack(CTavikSorviaDoc& doc, const QString& commandLineFile);

}  // namespace label
