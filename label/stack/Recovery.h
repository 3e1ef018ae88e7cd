#pragma once
// Recovery copies: a stack with unsaved changes is written to the user's
// data folder at the autosave interval and when the session ends (logout,
// shutdown), and the copy goes after a normal save or quit. A copy left by a
// program that has ended is offered at the next start. Each running program
// holds a lock on its copy, so that a second program does not offer it.

#include <QDateTime>
#include <QLockFile>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QIODevice;

namespace label {

// A copy left by a program that has ended; its lock is held while it lives.
struct CRecoveryCopy {
  QString file;      // the stack file of the copy
  QString original;  // the stack it was made of; empty for an untitled stack
  QString title;     // the stack's title ("Unbenannt" when untitled)
  QDateTime written;
  std::unique_ptr<QLockFile> lock;
};

class CRecovery {
 public:
  explicit CRecovery(QString folder);
  // The lock goes; the copy stays for the next start.
  ~CRecovery();
  CRecovery(const CRecovery&) = delete;
  CRecovery& operator=(const CRecovery&) = delete;

  // The folder in the user's data folder (~/.local/share/Tavik Sorvia/Wiederherstellung).
  static QString DefaultFolder();

  // Writes the copy of the stack titled `title` from `original` (empty when
  // untitled), safely; `write` writes the stack file. False when it could
  // not be written (the copy before stays).
  bool Write(const QString& title, const QString& original, const std::function<bool(QIODevice&)>& write);
  // The copy goes (a normal save or quit, or a stack without changes).
  void Remove();

  // The copies of programs that no longer run, newest first.
  static std::vector<CRecoveryCopy> Orphans(const QString& folder);
  // An orphan that is not wanted goes.
  static void Discard(CRecoveryCopy& copy);

 private:
  QString m_folder;
  QString m_base;  // the folder and the name of this program's copy, without extension
  std::unique_ptr<QLockFile> m_pLock;
};

}  // namespace label
