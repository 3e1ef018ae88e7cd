#pragma once
// What a project's [Main] says about the window: its title, icon, size and
// type, and whether it is an app bar with which options. The window reads
// them at every load; the project check reads them the same way.

#include <string>

#include "AppBarManager.h"

namespace autorun {

class CDataFile;
class CRegistryStore;

struct CWindowOptions {
  std::string title;
  std::string icon;
  int width = 200;
  int height = 200;
  int type = 0;  // "windowType"
  bool appBar = false;
  CAppBarManager::Options bar;

  // With "flag" = "registry" the app bar options come from the user's values
  // under "registryKey" when that key exists in the registry given.
  void Read(const CDataFile& data, const CRegistryStore* registry = nullptr);
};

}  // namespace autorun
