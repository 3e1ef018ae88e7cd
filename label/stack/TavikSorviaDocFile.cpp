// The stack document's file side: open, save and the stack file binding.

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "InputFile.h"
#include "Layout.h"
#include "MessageSeam.h"
#include "PapierFormat.h"
#include "SafeSave.h"
#include "TavikSorvia.h"
#include "TavikSorviaDoc.h"
#include "Text.h"

namespace label {

namespace {

// Matches by pointer identity against the templates of `format`. It returns null without a format,
// or when none of the format's templates uses `layout`.
const CVorlage* templateOfLayout(const CPapierFormat* format, const CLayout* layout) {
  if (!format) return nullptr;
  for (const CVorlage* v : format->m_Vorlagen) {
    if (v->m_pLayout == layout) return v;
  }
  return nullptr;
}

}  // namespace

// A store writes the format's ID, the template's name and the current number, which a later load
// looks up again. A load reads and binds into a separate CStackContent, and only a successful bind
// splices the labels in.
bool CTavikSorviaDoc::Serialize(CArchive& ar) {
  ar.m_pDocument = this;
  if (ar.IsStoring()) {
    const CVorlage* vorlage = templateOfLayout(m_pPapierFormat, m_pLayout);
    if (!vorlage) {
      messages::inform(QStringLiteral("Ein interner Fehler trat auf.\nLayout nicht als Vorlage im Papierformat definiert!"));
      return false;
    }
    // A template is only ever found for a non-null format, so m_pPapierFormat is set here.
    WriteStackFile(ar, m_Etiketten, {m_pPapierFormat->m_nID, vorlage->m_strName, m_nAktuell});
    return true;
  }
  CStackContent stack;
  if (!ReadStack(ar, stack)) return false;
  FinishLoad(stack);
  return true;
}

bool CTavikSorviaDoc::ReadStack(CArchive& ar, CStackContent& stack) {
  ar.m_pDocument = this;
  ReadStackFile(ar, stack.labels, stack.binding);
  return BindModel(stack.binding);
}

// The format is looked up by ID, then the template by name within that format. Each miss is
// reported and falls back to the current binding, then to the first available. Both members are
// assigned only at the end, so a false return leaves the binding untouched. Example: ID 7 is
// missing, no format is bound and the application has formats, so the first format is used.
bool CTavikSorviaDoc::BindModel(const CStackBinding& binding) {
  CPapierFormat* format = nullptr;
  for (CPapierFormat* f : m_App.m_pFormate) {
    if (f->m_nID == binding.formatId) {
      format = f;
      break;
    }
  }
  if (!format) {
    messages::inform(QStringLiteral("Das Papierformat des Stapels ( ID = %1 ) wurde nicht gefunden,\nder Stapel wird mit dem aktuellen\nPapierformat geöffnet")
                         .arg(binding.formatId));
    format = m_pPapierFormat;
    if (!format && !m_App.m_pFormate.empty()) format = m_App.m_pFormate.front();
  }
  if (!format) return false;

  CLayout* layout = nullptr;
  bool found = false;
  for (CVorlage* v : format->m_Vorlagen) {
    if (v->m_strName == binding.templateName) {
      layout = v->m_pLayout;
      found = true;
      break;
    }
  }
  if (!found) {
    messages::inform(QStringLiteral("Die Vorlage des Stapels ( Name = ") + toQString(binding.templateName) +
                     QStringLiteral(" ) wurde nicht gefunden,\nder Stapel wird mit der aktuellen\n Vorlage geöffnet"));
    layout = m_pLayout;
    // On a first open m_pLayout is still null, so the chosen format's first layout serves.
    if (!layout) layout = format->FirstLayout();
  }
  if (!layout) return false;
  m_pPapierFormat = format;
  m_pLayout = layout;
  return true;
}

// splice moves the list nodes into m_Etiketten without copying the labels. Example: a stored
// number of 0, or 5 in a 3-label stack, makes label 1 current.
void CTavikSorviaDoc::FinishLoad(CStackContent& stack) {
  m_Etiketten.splice(m_Etiketten.end(), stack.labels);
  int32_t current = stack.binding.current;
  if (m_Etiketten.empty()) {
    messages::inform(QStringLiteral("Fehler in internen Strukturen, der Stapel wurde nicht geladen"));
    m_posAktuell = m_Etiketten.end();
    m_nAktuell = 0;
    return;
  }
  // Only a damaged file names a label outside the stack: the first serves.
  if (current < 1 || static_cast<size_t>(current) > m_Etiketten.size()) current = 1;
  MakeCurrent(std::next(m_Etiketten.begin(), current - 1), current);
}

// Failures in this method leave the open stack as it was. The file is checked and locked, and its
// stamp taken, before anything is read.
bool CTavikSorviaDoc::OnOpenDocument(const QString& path) {
  // Every label that names a missing symbol would say so in a box of its own.
  messages::Batch batch;
  AskKeepUebernehmen();
  QFile file(path);
  if (QString why; !OpenInputFile(file, kMaxStackFileBytes, why)) {
    messages::inform(QStringLiteral("Fehler beim Öffnen des Dokuments.\n") + InputFileProblem(path, why));
    return false;
  }
  std::shared_ptr<CStackLock> lock;
  bool readOnly = false;
  if (!LockStack(path, lock, readOnly)) return false;
  const std::optional<CFileStamp> stamp = CFileStamp::Of(path);
  // Read into a list of its own first, so a damaged file leaves the open
  // stack as it was.
  CStackContent stack;
  try {
    CArchive ar(&file, CArchive::load);
    // On a false return the document's labels are untouched, because FinishLoad is never reached.
    if (!ReadStack(ar, stack)) return false;
  } catch (const CArchiveException&) {
    messages::inform(QStringLiteral("Unerwartetes Dateiformat.\n") + path);
    return false;
  }
  // Pending typing is taken before DeleteContents discards the old labels, and only after the new
  // file has been read successfully.
  CommitPendingEdits();
  DeleteContents();
  FinishLoad(stack);
  SetPathName(path);
  SetModifiedFlag(false);
  Guard(std::move(lock), readOnly, stamp);
  emit stackReplaced();
  return true;
}

// The lambda reports through `bound` whether Serialize found the template. A false result makes
// SaveFileSafely abort the write. The archive is closed only after a successful store.
SaveResult CTavikSorviaDoc::WriteStack(const QString& path, bool& bound, QString& why) {
  bound = true;
  const auto write = [this, &bound](QIODevice& file) {
    CArchive ar(&file, CArchive::store);
    bound = Serialize(ar);
    if (bound) ar.Close();
    return bound;
  };
  return SaveFileSafely(path, write, &why);
}

bool CTavikSorviaDoc::SaveStackFile(const QString& path) {
  CommitPendingEdits();
  bool bound = true;
  QString why;
  if (WriteStack(path, bound, why) == SaveResult::saved) return true;
  // The missing template has been reported already.
  if (bound) messages::inform(SaveFailure(QStringLiteral("Fehler beim Speichern des Dokuments."), path, why));
  return false;
}

// The recovery copy is written whether or not automatic saving is on. An existing read-only target
// is not attempted at all.
void CTavikSorviaDoc::AutoSave() {
  WriteRecovery();
  if (!m_App.m_bAutoSave) return;
  const QString path = joinPath(m_App.m_strSavePath, "AutoSave.et2");
  const QFileInfo target(path);
  bool bound = true;
  QString why;
  // The messages are tried in order: read-only file, then missing folder, then a plain failure.
  // The last is skipped when `bound` is false, because Serialize has already reported the missing
  // template.
  if ((!target.exists() || target.isWritable()) && WriteStack(path, bound, why) == SaveResult::saved) return;
  // Nothing is written; the timer keeps running.
  if (target.exists() && !target.isWritable())
    messages::inform(QStringLiteral("Datei konnte nicht geschrieben werden,\n") + path +
                     QStringLiteral("\nSie ist schreibgeschützt."));
  else if (!target.dir().exists())
    messages::inform(QStringLiteral("Datei konnte nicht geschrieben werden,\n Sie ist nicht vorhanden.") + path);
  else if (bound)
    messages::inform(SaveFailure(QStringLiteral("Datei konnte nicht geschrieben werden,"), path, why));
}

// PrepareSave runs first, so a refused lock or a declined question writes nothing. The label
// marks, name, modified flag and guard change only after a successful write. After a save the
// document is never read-only.
bool CTavikSorviaDoc::OnSaveDocument(const QString& path) {
  std::shared_ptr<CStackLock> lock;
  if (!PrepareSave(path, lock)) return false;
  // The file joins the recently used list before the write, so it stays there even when the write
  // fails.
  CTavikSorviaApp::WriteLru(path);
  if (!SaveStackFile(path)) return false;
  for (CEtikette* label : m_Etiketten) label->m_bChanged = 0;
  SetPathName(path);
  SetModifiedFlag(false);
  // The steps stay; stepping back to here leaves the stack unmodified.
  m_Undo.setClean();
  Guard(std::move(lock), false, CFileStamp::Of(path));
  return true;
}

}  // namespace label
