#include "StartUp.h"

#include <QFileInfo>

#include "TavikSorvia.h"
#include "TavikSorviaDoc.h"

namespace label {

bool OpenCommandLineStack(CTavikSorviaDoc& doc, const QString& commandLineFile) {
  if (commandLineFile.isEmpty()) return doc.OnNewDocument();
  return doc.OnOpenDocument(commandLineFile);
}

void ReopenLastStack(CTavikSorviaDoc& doc) {
  CTavikSorviaApp& app = doc.App();
  app.ReadUseChanges();
  const QString lru = CTavikSorviaApp::ReadLru();
  if (lru.isEmpty() || !app.m_pAktFormat) return;
  if (!doc.PathName().isEmpty() && QFileInfo(doc.PathName()) == QFileInfo(lru)) return;
  if (!doc.SaveModified() || !doc.OnOpenDocument(lru)) app.g_bUebernehmen = false;
}

}  // namespace label
