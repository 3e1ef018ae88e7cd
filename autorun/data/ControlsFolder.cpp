/*
 * Builds the per-user controls folder path under the platform's generic data location.
 */
#include "ControlsFolder.h"

#include <QStandardPaths>

namespace autorun {

QString userControlsFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/autorun/controls");
}

}  // namespace autorun
