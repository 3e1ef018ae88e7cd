#pragma once
// The per-user folder that controls are installed into and looked up from.

#include <QString>

namespace autorun {

// <generic data location>/autorun/controls, without a trailing separator.
QString userControlsFolder();

}  // namespace autorun
