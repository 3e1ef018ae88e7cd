/*
 * Opens a picture's file with the desktop's associated program, and watches the files of the
 * cached symbol pictures. Paths are added only when watchCachedPictures is called. On a change,
 * every cache entry with that path is linked again, and pictureChanged is emitted if any Link
 * returned true.
 */
#include "OLEItem.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#include "PictureItem.h"
#include "TavikSorvia.h"

namespace label {

bool OpenPictureForEditing(const CPictureItem& item) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(item.Path()).absoluteFilePath()));
}

CPictureWatcher::CPictureWatcher(CTavikSorviaApp& app, QObject* parent) : QObject(parent), m_App(app) {
  connect(&m_Watcher, &QFileSystemWatcher::fileChanged, this, &CPictureWatcher::onFileChanged);
}

void CPictureWatcher::watchCachedPictures() {
  // This snapshot keeps a path from being added twice.
  const QStringList watched = m_Watcher.files();
  for (const auto& [name, entry] : m_App.m_mapSymbolCache) {
    if (!entry.m_pItem) continue;
    const QString path = entry.m_pItem->Path();
    if (!path.isEmpty() && !watched.contains(path) && QFileInfo::exists(path)) m_Watcher.addPath(path);
  }
}

void CPictureWatcher::onFileChanged(const QString& path) {
  // Picture editors often save by replacing the file, which ends the watch.
  if (!m_Watcher.files().contains(path) && QFileInfo::exists(path)) m_Watcher.addPath(path);
  bool reread = false;
  for (auto& [name, entry] : m_App.m_mapSymbolCache) {
    // Link is called before the ||, so every matching entry is linked again, not just the first
    // one.
    if (entry.m_pItem && entry.m_pItem->Path() == path) reread = entry.m_pItem->Link(path) || reread;
  }
  if (reread) emit pictureChanged();
}

}  // namespace label
