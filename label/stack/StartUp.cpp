/*
 * Runs two start-up steps on the document: open the named stack or fall back to a new one, then
 * reopen the last saved stack, but only when none was named.
 */
#include "StartUp.h"

#include "TavikSorvia.h"
#include "TavikSorviaDoc.h"

namespace label {

void OpenCommandLineStack(CTavikSorviaDoc& doc, const QString& commandLineFile) {
  if (commandLineFile.isEmpty() || !doc.OnOpenDocument(commandLineFile)) doc.OnNewDocument();
}

void ReopenLastStack(CTavikSorviaDoc& doc, const QString& commandLineFile) {
  CTavikSorviaApp& app = doc.App();
  app.ReadUseChanges();
  if (!commandLineFile.isEmpty()) return;
  const QString lru = CTavikSorviaApp::ReadLru();
  if (lru.isEmpty() || !app.m_pAktFormat) return;
  // If the user cancels saving the current stack, or the last stack fails to open, the take-over
  // switch goes off.
  if (!doc.SaveModified() || !doc.OnOpenDocument(lru)) app.g_bUebernehmen = false;
}

}  // namespace label
