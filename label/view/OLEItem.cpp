#include "OLEItem.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include "MessageSeam.h"
#include "PictureItem.h"
#include "TavikSorvia.h"

namespace label {

bool OpenPictureForEditing(const CPictureItem& item) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(item.Path()).absoluteFilePath()));
}

bool CopyPictureFile(const QString& source, const QString& destination) {
  QFile in(source);
  if (!in.open(QIODevice::ReadOnly)) {
    messages::inform(QStringLiteral("Die Datei konnte nicht geöffnet werden!\n") + source);
    return false;
  }
  QFile out(destination);
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  char block[1024];
  for (;;) {
    const qint64 n = in.read(block, sizeof block);
    if (n > 0 && out.write(block, n) != n) return false;
    if (n < qint64(sizeof block)) break;
  }
  return out.flush();
}

CPictureWatcher::CPictureWatcher(QObject* parent) : QObject(parent) {
  connect(&m_Watcher, &QFileSystemWatcher::fileChanged, this, &CPictureWatcher::onFileChanged);
}

void CPictureWatcher::watchCachedPictures() {
  CTavikSorviaApp* app = CTavikSorviaApp::Current();
  if (!app) return;
  const QStringList watched = m_Watcher.files();
  for (const auto& [name, entry] : app->m_mapSymbolCache) {
    if (!entry.m_pItem) continue;
    const QString path = entry.m_pItem->Path();
    if (!path.isEmpty() && !watched.contains(path) && QFileInfo::exists(path)) m_Watcher.addPath(path);
  }
}

void CPictureWatcher::onFileChanged(const QString& path) {
  CTavikSorviaApp* app = CTavikSorviaApp::Current();
  if (!app) return;
  // Picture editors often save by replacing the file, which ends the watch.
  if (!m_Watcher.files().contains(path) && QFileInfo::exists(path)) m_Watcher.addPath(path);
  bool reread = false;
  for (auto& [name, entry] : app->m_mapSymbolCache) {
    if (entry.m_pItem && entry.m_pItem->Path() == path) reread = entry.m_pItem->Link(path) || reread;
  }
  if (reread) emit pictureChanged();
}

}  // namespace label
