/*
 * Fills the window options from the [Main] keys, and the app bar's size is the window's own. The
 * app bar options come from the registry values when "flag" is "registry" and the key exists; in
 * that case the [Main] app bar keys are never read.
 */
#include "WindowOptions.h"

#include <cstdint>

#include "DataFile.h"
#include "RegistryStore.h"

namespace autorun {

void CWindowOptions::Read(const CDataFile& data, const CRegistryStore* registry) {
  data.GetString("Main", "title", title);
  data.GetString("Main", "icon", icon);
  data.GetDecimal("Main", "width", width);
  data.GetDecimal("Main", "height", height);
  data.GetDecimal("Main", "windowType", type);
  bar.width = width;
  bar.height = height;
  std::string flag, key;
  data.GetString("Main", "flag", flag);
  data.GetString("Main", "registryKey", key);
  if (flag == "registry" && registry && registry->HasKey(key)) {
    std::uint32_t appBarValue = 0, onTop = 0, autoHide = 0;
    // Values that are missing stay 0, which reads as off; only exactly 1 turns an option on.
    registry->ReadDword(key, "appbar", appBarValue);
    registry->ReadDword(key, "OnTop", onTop);
    registry->ReadDword(key, "AutoHide", autoHide);
    // The original read at most ten bytes of the position.
    if (registry->ReadString(key, "Position", bar.position) && bar.position.size() > 9) bar.position.resize(9);
    bar.onTop = onTop == 1;
    bar.autoHide = autoHide == 1;
    appBar = appBarValue == 1;
    return;
  }
  data.GetBool("Main", "appbar", appBar);
  data.GetBool("Main", "AppBar_AlwaysOnTop", bar.onTop);
  data.GetString("Main", "Position", bar.position);
  data.GetBool("Main", "AppBar_AutoHide", bar.autoHide);
}

}  // namespace autorun
