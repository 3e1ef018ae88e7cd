/*
 * Talks to the X server through the XCB connection Qt already holds: it finds that connection, the
 * first screen's root window and interned atoms, and writes _MOTIF_WM_HINTS on a window. Only
 * connection and WriteFrame cope with there being no X display; rootWindow and atom need a
 * non-null connection.
 */
#include "X11Window.h"

#include <array>
#include <cstdlib>
#include <cstring>

#include <QGuiApplication>
#include <QWidget>

namespace autorun::x11 {

xcb_connection_t* connection() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

// Takes the root of the first screen that the setup lists.
xcb_window_t rootWindow(xcb_connection_t* c) { return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root; }

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
  xcb_intern_atom_reply_t* reply =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(strlen(name)), name), nullptr);
  // A failed request gives no reply, so the name maps to XCB_ATOM_NONE.
  const xcb_atom_t result = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::free(reply);
  return result;
}

void WriteFrame(QWidget& window, Frame frame) {
  xcb_connection_t* c = connection();
  if (!c) return;
  // These flags say the functions and decorations fields are valid, so the window manager reads
  // them.
  constexpr uint32_t kFunctions = 1, kDecorations = 2;  // which fields hold
  // flags, functions, decorations, input mode, status
  const std::array<uint32_t, 5> hints{kFunctions | kDecorations, frame.functions, frame.decorations, 0, 0};
  const xcb_atom_t property = atom(c, "_MOTIF_WM_HINTS");
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.winId()), property, property, 32,
                      hints.size(), hints.data());
  // Sends the queued request at once instead of leaving it buffered.
  xcb_flush(c);
}

}  // namespace autorun::x11
