#pragma once
// What scripts ask of the program's window. The requests are posted: the
// window acts on them once the running script has finished, so a script that
// changes the page never tears down the page it runs on.

#include <string>

namespace autorun {

class CWindowCommands {
 public:
  virtual ~CWindowCommands() = default;

  // Closes the window; the program ends.
  virtual void PostClose() = 0;
  // Loads the project or archive entry of that name (the screen-width
  // variant first).
  virtual void PostChangePage(const std::string& project) = 0;
  // The next (previous) data file of the archive, wrapping around.
  virtual void PostNextPage() = 0;
  virtual void PostPrevPage() = 0;
  virtual void Minimize() = 0;
};

}  // namespace autorun
