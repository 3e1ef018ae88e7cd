// The stack document against other programs and ended sessions: the lock of
// the stack open, the check before saving over a file someone else wrote,
// and the recovery copy of unsaved changes.

#include <QFileInfo>
#include <QLocale>

#include "MessageSeam.h"
#include "TavikSorviaDoc.h"

namespace label {

// An empty recovery folder turns off the stack lock, the lock check before saving and the recovery
// copy, because LockStack, PrepareSave, WriteRecovery and OfferRecovery each return early on it.
void CTavikSorviaDoc::EnableStackGuards(const QString& recoveryFolder) {
  m_strRecoveryFolder = recoveryFolder;
}

// Returns false only when another holder has the stack and the user declines to open it read-only;
// with guards off or a free stack it returns true with readOnly false.
bool CTavikSorviaDoc::LockStack(const QString& path, std::shared_ptr<CStackLock>& lock, bool& readOnly) {
  readOnly = false;
  if (m_strRecoveryFolder.isEmpty()) return true;
  CStackHolder holder;
  bool held = false;
  lock = CStackLock::Take(path, holder, held);
  if (!held) return true;
  if (messages::ask(HeldText(path, holder) + QStringLiteral(" Schreibgeschützt öffnen?"),
                    messages::Buttons::YesNo) != messages::Answer::Yes)
    return false;
  readOnly = true;
  return true;
}

// Saving over the document's own file first compares that file's current stamp with the one
// recorded by Guard; a differing stamp asks before overwriting, and a missing stamp on either side
// asks nothing.
bool CTavikSorviaDoc::PrepareSave(const QString& path, std::shared_ptr<CStackLock>& lock) {
  // The QFileInfo comparison asks whether both refer to the same file, not whether the two strings
  // match.
  if (!m_strPathName.isEmpty() && QFileInfo(path) == QFileInfo(m_strPathName)) {
    const std::optional<CFileStamp> now = CFileStamp::Of(path);
    if (m_stamp && now && *now != *m_stamp &&
        messages::ask(QStringLiteral("Der Stapel wurde inzwischen geändert. Trotzdem speichern?"),
                      messages::Buttons::YesNo) != messages::Answer::Yes)
      return false;
  }
  if (m_strRecoveryFolder.isEmpty()) return true;
  CStackHolder holder;
  bool held = false;
  lock = CStackLock::Take(path, holder, held);
  // A stack held by another holder cannot be saved over, not even on request; only another name
  // gets round it.
  if (!held) return true;
  messages::inform(HeldText(path, holder) + QStringLiteral("\nSpeichern Sie ihn unter einem anderen Namen."));
  return false;
}

void CTavikSorviaDoc::Guard(std::shared_ptr<CStackLock> lock, bool readOnly,
                            const std::optional<CFileStamp>& stamp) {
  // The lock of the stack before goes only now: a failed open or save keeps it.
  m_pLock = std::move(lock);
  m_bReadOnly = readOnly;
  m_stamp = stamp;
  // The recovery copy belonged to the unsaved state that this open or save has just replaced.
  DiscardRecovery();
}

void CTavikSorviaDoc::WriteRecovery(bool takeTyping) {
  if (m_strRecoveryFolder.isEmpty()) return;
  // With takeTyping, text still being edited is committed first so that it lands in the copy too.
  if (takeTyping) CommitPendingEdits();
  if (!m_bModified) {
    DiscardRecovery();
    return;
  }
  // Created on first need and dropped by DiscardRecovery, so each unsaved stretch gets its own
  // copy.
  if (!m_pRecovery) m_pRecovery = std::make_unique<CRecovery>(m_strRecoveryFolder);
  // Title and path go with the copy so that OfferRecovery can name the stack and reopen it at its
  // path; a failed Serialize reports the copy as not written.
  m_pRecovery->Write(m_strTitle, m_strPathName, [this](QIODevice& file) {
    CArchive ar(&file, CArchive::store);
    if (!Serialize(ar)) return false;
    ar.Close();
    return true;
  });
}

void CTavikSorviaDoc::DiscardRecovery() {
  if (m_pRecovery) m_pRecovery->Remove();
  m_pRecovery.reset();
}

void CTavikSorviaDoc::OfferRecovery() {
  if (m_strRecoveryFolder.isEmpty()) return;
  // Orphans lists the copies left in the folder; each is asked about in turn.
  std::vector<CRecoveryCopy> copies = CRecovery::Orphans(m_strRecoveryFolder);
  for (CRecoveryCopy& copy : copies) {
    // An untitled stack is named by its title instead.
    const QString stack = copy.original.isEmpty() ? copy.title : copy.original;
    const QString when = QLocale(QLocale::German).toString(copy.written, QStringLiteral("dd.MM.yyyy HH:mm"));
    if (messages::ask(QStringLiteral("Es gibt eine ungesicherte Fassung von %1 vom %2. Wiederherstellen?")
                          .arg(stack, when),
                      messages::Buttons::YesNo) != messages::Answer::Yes) {
      // A declined copy is deleted for good.
      CRecovery::Discard(copy);
      continue;
    }
    // The others wait for the next start.
    if (SaveModified() && Restore(copy)) break;
  }
}

// The copy is read completely before the open stack is touched, so an unreadable or foreign copy
// leaves the document as it was.
bool CTavikSorviaDoc::Restore(CRecoveryCopy& copy) {
  messages::Batch batch;
  QFile file(copy.file);
  CStackContent stack;
  try {
    if (!file.open(QIODevice::ReadOnly)) return false;
    CArchive ar(&file, CArchive::load);
    if (!ReadStack(ar, stack)) return false;
  } catch (const CArchiveException&) {
    messages::inform(QStringLiteral("Unerwartetes Dateiformat.\n") + copy.file);
    return false;
  }
  std::shared_ptr<CStackLock> lock;
  bool readOnly = false;
  // An untitled copy needs no lock; declining to open a held stack read-only stops here, before
  // anything changes.
  if (!copy.original.isEmpty() && !LockStack(copy.original, lock, readOnly)) return false;
  DeleteContents();
  FinishLoad(stack);
  if (copy.original.isEmpty()) {
    MakeUntitled();
  } else {
    SetPathName(copy.original);
  }
  // Guard drops the recovery copy of the stack that was open; the stamp of the original lets a
  // later save notice outside changes.
  Guard(std::move(lock), readOnly, CFileStamp::Of(copy.original));
  CRecovery::Discard(copy);
  SetModifiedFlag(true);
  // The restored changes are still unsaved, so they get a fresh copy of this session at once.
  WriteRecovery();
  emit stackReplaced();
  return true;
}

}  // namespace label
