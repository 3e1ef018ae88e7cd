#pragma once
// What the view does with the symbol pictures beyond drawing them: open a
// picture in the user's picture editor, notice when a picture file changes so
// that every label showing it is redrawn at once, and copy a picture for
// "Lokal ändern".

#include <QFileSystemWatcher>
#include <QObject>
#include <QSet>

namespace label {

class CPictureItem;

// Opens the picture's file in the program the desktop associates with it
// (the verb "open"); false when the desktop cannot.
bool OpenPictureForEditing(const CPictureItem& item);

// Copies a picture file in blocks of 1024 bytes. A source that cannot be
// opened gives "Die Datei konnte nicht geöffnet werden!\n" and the path; a
// destination that cannot be created gives false without a message.
bool CopyPictureFile(const QString& source, const QString& destination);

class CPictureWatcher : public QObject {
  Q_OBJECT
 public:
  explicit CPictureWatcher(QObject* parent = nullptr);

  // Watches the files of every picture in the symbol cache.
  void watchCachedPictures();

 signals:
  // A watched picture was read again from its changed file.
  void pictureChanged();

 private:
  void onFileChanged(const QString& path);

  QFileSystemWatcher m_Watcher;
};

}  // namespace label
