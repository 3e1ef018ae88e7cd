#include "ControlsFolder.h"

#include <QStandardPaths>

namespace autorun {

QString userControlsFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/autorun/controls";
}

}  // namespace autorun
