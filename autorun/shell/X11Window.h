#pragma once
// What the program tells the X server about its windows beyond what Qt
// does: atoms, the root window, and the frame a window manager draws. Off an
// X display (offscreen) there is no connection and nothing is written.

#include <cstdint>

#include <xcb/xcb.h>

class QWidget;

namespace autorun::x11 {

// The program's X connection; null when it runs without an X display.
xcb_connection_t* connection();
xcb_window_t rootWindow(xcb_connection_t* c);
xcb_atom_t atom(xcb_connection_t* c, const char* name);

// The frame a window manager draws around a top-level window, in the terms
// of _MOTIF_WM_HINTS, which window managers honour beside the EWMH types.
struct Frame {
  // What the user may do with the window (MWM_FUNC_*).
  enum Function : uint32_t { Resize = 2, Move = 4, Minimize = 8, Maximize = 16, Close = 32 };
  // What the frame shows (MWM_DECOR_*).
  enum Decoration : uint32_t { Border = 2, ResizeHandle = 4, Title = 8, Menu = 16, MinimizeButton = 32, MaximizeButton = 64 };
  uint32_t functions = 0;
  uint32_t decorations = 0;
};

// Writes the frame on the window's native window, which it creates if need be.
// Qt writes its own hints whenever the window's flags change: call this after.
void WriteFrame(QWidget& window, Frame frame);

}  // namespace autorun::x11
