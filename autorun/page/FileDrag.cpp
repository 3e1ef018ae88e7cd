#include "FileDrag.h"

#include <QDrag>
#include <QMimeData>
#include <QUrl>

namespace autorun {

QMimeData* CFileDrag::MimeData(const QString& file) {
  auto* data = new QMimeData;
  data->setUrls({QUrl::fromLocalFile(file)});
  return data;
}

void CFileDrag::Start(QObject* source, const QString& file) {
  // Qt deletes the drag when it ends.
  auto* drag = new QDrag(source);
  drag->setMimeData(MimeData(file));
  drag->exec(Qt::CopyAction | Qt::LinkAction, Qt::CopyAction);
}

}  // namespace autorun
