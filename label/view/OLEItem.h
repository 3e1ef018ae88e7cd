#pragma once
// What the view does with the symbol pictures beyond drawing them: open a
// picture in the user's picture editor, notice when a picture file changes so
// that every label showing it is redrawn at once.

#include <QFileSystemWatcher>
#include <QObject>
#include <QSet>

namespace label {

class CPictureItem;
class CTavikSorviaApp;

// Opens the picture's file in the program the desktop associates with it
// (the verb "open"); false when the desktop cannot.
bool OpenPictureForEditing(const CPictureItem& item);

class CPictureWatcher : public QObject {
  Q_OBJECT
 public:
  explicit CPictureWatcher(CTavikSorviaApp& app, QObject* parent = nullptr);

  // Watches the files of every picture in the application's symbol cache.
  void watchCachedPictures();

 signals:
  // A watched picture was read again from its changed file.
  void pictureChanged();

 private:
  void onFileChanged(const QString& path);

  CTavikSorviaApp& m_App;
  QFileSystemWatcher m_Watcher;
};

}  // namespace label
