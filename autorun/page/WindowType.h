#pragma once
// The looks a project's window takes, by "windowType" of "Main".

namespace autorun {

enum class WindowType {
  Caption = 0,         // a caption with the system menu and a minimise button
  DialogFrame = 1,     // a dialog frame, no caption
  ThinBorder = 2,      // a thin border, no caption
  Shaped = 3,          // cut to the page background's outline
  ScreenBackdrop = 4,  // the screen under the window is the background, above other windows
};

// Numbers other than 1 to 4 are the window with a caption.
inline WindowType windowTypeOf(int number) {
  return number >= 1 && number <= 4 ? static_cast<WindowType>(number) : WindowType::Caption;
}

}  // namespace autorun
