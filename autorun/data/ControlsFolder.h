#pragma once
// Where a user's control plug-ins live.

#include <QString>

namespace autorun {

// The per-user controls folder.
QString userControlsFolder();

}  // namespace autorun
