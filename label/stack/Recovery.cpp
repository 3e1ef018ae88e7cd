#include "Recovery.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSettings>
#include <QStandardPaths>
#include <algorithm>

#include "SafeSave.h"

namespace label {

namespace {

// Beside each copy NAME.et2: NAME.ini with the stack it was made of, and the lock NAME.lock.
const QString kCopy = QStringLiteral(".et2");
const QString kInfo = QStringLiteral(".ini");
const QString kLock = QStringLiteral(".lock");

std::unique_ptr<QLockFile> lockOf(const QString& base) {
  auto lock = std::make_unique<QLockFile>(base + kLock);
  lock->setStaleLockTime(0);  // stale only when its program has ended
  if (!lock->tryLock(0)) return nullptr;
  return lock;
}

void removeFiles(const QString& base) {
  QFile::remove(base + kCopy);
  QFile::remove(base + kInfo);
}

}  // namespace

CRecovery::CRecovery(QString folder) : m_folder(std::move(folder)) {}

CRecovery::~CRecovery() = default;

QString CRecovery::DefaultFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
         QStringLiteral("/Tavik Sorvia/Wiederherstellung");
}

bool CRecovery::Write(const QString& title, const QString& original,
                      const std::function<bool(QIODevice&)>& write) {
  if (!m_pLock) {
    // The folder holds the user's unsaved work: theirs alone.
    if (!QDir().mkpath(m_folder)) return false;
    QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // A name of its own for this program's copy: stacks of the same name,
    // and untitled ones, do not meet.
    const QString name =
        QFileInfo(title).completeBaseName() + QLatin1Char('.') +
        QString::number(QRandomGenerator::global()->generate(), 16).rightJustified(8, QLatin1Char('0'));
    m_base = m_folder + QLatin1Char('/') + name;
    m_pLock = lockOf(m_base);
    if (!m_pLock) return false;
  }
  if (SaveFileSafely(m_base + kCopy, write) != SaveResult::saved) return false;
  QSettings info(m_base + kInfo, QSettings::IniFormat);
  info.setValue(QStringLiteral("Stapel"), original);
  info.setValue(QStringLiteral("Titel"), title);
  info.sync();
  return info.status() == QSettings::NoError;
}

void CRecovery::Remove() {
  if (!m_pLock) return;
  removeFiles(m_base);
  m_pLock.reset();
}

std::vector<CRecoveryCopy> CRecovery::Orphans(const QString& folder) {
  std::vector<CRecoveryCopy> copies;
  const QDir dir(folder);
  for (const QString& name : dir.entryList({QLatin1Char('*') + kInfo}, QDir::Files)) {
    const QString base = dir.filePath(name.chopped(kInfo.size()));
    const QFileInfo file(base + kCopy);
    if (!file.isFile()) continue;
    auto lock = lockOf(base);
    if (!lock) continue;  // its program still runs
    const QSettings info(base + kInfo, QSettings::IniFormat);
    copies.push_back({file.filePath(), info.value(QStringLiteral("Stapel")).toString(),
                      info.value(QStringLiteral("Titel")).toString(), file.lastModified(), std::move(lock)});
  }
  std::sort(copies.begin(), copies.end(),
            [](const CRecoveryCopy& a, const CRecoveryCopy& b) { return a.written > b.written; });
  return copies;
}

void CRecovery::Discard(CRecoveryCopy& copy) {
  removeFiles(copy.file.chopped(kCopy.size()));
  copy.lock.reset();
}

}  // namespace label
