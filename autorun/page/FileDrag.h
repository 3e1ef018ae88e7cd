#pragma once
// A drag of one file out of the window: file managers copy it where it is
// dropped (or link it, when they choose to).

#include <QString>

class QMimeData;
class QObject;

namespace autorun {

class CFileDrag {
 public:
  // What the drag carries: the file's address.
  static QMimeData* MimeData(const QString& file);
  // Runs the drag from the source object; returns when it ends.
  static void Start(QObject* source, const QString& file);
};

}  // namespace autorun
