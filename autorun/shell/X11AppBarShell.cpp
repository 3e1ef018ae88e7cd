#include "X11AppBarShell.h"

#include <array>
#include <chrono>
#include <cstdlib>
#include <vector>
#include <thread>

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <xcb/xcb.h>

#include "MessageSeam.h"
#include "X11Window.h"

namespace autorun {

namespace {

using x11::atom;
using x11::connection;
using x11::rootWindow;

// A property of 32-bit values; empty when the window has none.
std::vector<uint32_t> readCardinals(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property, xcb_atom_t type) {
  xcb_get_property_reply_t* reply =
      xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, type, 0, 32), nullptr);
  std::vector<uint32_t> values;
  if (reply && reply->format == 32) {
    const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply));
    values.assign(data, data + xcb_get_property_value_length(reply) / 4);
  }
  std::free(reply);
  return values;
}

// The windows a window manager manages, or without one the root's children.
std::vector<xcb_window_t> topLevelWindows(xcb_connection_t* c) {
  const std::vector<uint32_t> managed = readCardinals(c, rootWindow(c), atom(c, "_NET_CLIENT_LIST"), XCB_ATOM_WINDOW);
  if (!managed.empty()) return {managed.begin(), managed.end()};
  xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, rootWindow(c)), nullptr);
  std::vector<xcb_window_t> windows;
  if (tree) {
    const xcb_window_t* children = xcb_query_tree_children(tree);
    windows.assign(children, children + xcb_query_tree_children_length(tree));
  }
  std::free(tree);
  return windows;
}

bool viewable(xcb_connection_t* c, xcb_window_t window) {
  xcb_get_window_attributes_reply_t* reply =
      xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
  const bool result = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
  std::free(reply);
  return result;
}

bool windowExists(xcb_connection_t* c, xcb_window_t window) {
  xcb_get_geometry_reply_t* reply = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
  std::free(reply);
  return reply != nullptr;
}

// The root property that names the window auto-hiding on an edge.
std::string autoHideProperty(int edge) { return "_AUTORUN_AUTOHIDE_BAR_" + std::to_string(edge); }

CRect toCRect(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

}  // namespace

CX11AppBarShell::CX11AppBarShell(QWidget& window, std::function<void(int)> onTimer)
    : m_window(window), m_onTimer(std::move(onTimer)) {
  m_window.installEventFilter(this);
}

bool CX11AppBarShell::eventFilter(QObject* watched, QEvent* event) {
  // Qt makes a new native window when the window's flags change: the bar's
  // properties go with the window that is shown.
  if (watched == &m_window && m_bDock && (event->type() == QEvent::WinIdChange || event->type() == QEvent::Show)) {
    WriteDockType();
    if (m_bRegistered) WriteStrut(m_nEdge, m_strip);
  }
  return false;
}

// However the program ends, the bar's name does not stay on the root window.
CX11AppBarShell::~CX11AppBarShell() { ForgetAutoHide(); }

void CX11AppBarShell::ForgetAutoHide() {
  xcb_connection_t* c = connection();
  if (!c || !m_autoHideWindow) return;
  const xcb_atom_t property = atom(c, autoHideProperty(m_nAutoHideEdge).c_str());
  const std::vector<uint32_t> value = readCardinals(c, rootWindow(c), property, XCB_ATOM_WINDOW);
  // The window's native window may have been made anew since: the name
  // written is what counts.
  if (!value.empty() && value[0] == m_autoHideWindow) xcb_delete_property(c, rootWindow(c), property);
  xcb_flush(c);
  m_autoHideWindow = 0;
}

bool CX11AppBarShell::New() {
  m_bRegistered = true;
  // The strut comes with the bar's first position.
  return true;
}

bool CX11AppBarShell::Remove() {
  ForgetAutoHide();
  m_bRegistered = false;
  m_bDock = false;
  // A window that stops being a bar takes the type its flags give again.
  if (QWindow* handle = m_window.windowHandle()) handle->setProperty("_q_xcb_wm_window_type", QVariant());
  if (xcb_connection_t* c = connection(); c && m_window.testAttribute(Qt::WA_WState_Created)) {
    xcb_delete_property(c, static_cast<xcb_window_t>(m_window.winId()), atom(c, "_NET_WM_STRUT_PARTIAL"));
    xcb_delete_property(c, static_cast<xcb_window_t>(m_window.winId()), atom(c, "_NET_WM_STRUT"));
    xcb_flush(c);
  }
  return true;
}

void CX11AppBarShell::QueryPos(int edge, CRect& rect) {
  // The strip starts at the screen's edge, inside the strips of the bars
  // that are there already: along its edge it stops where a bar on a
  // neighbouring edge begins, and on its own edge it lies inward of theirs.
  const CRect screen = ScreenRect();
  switch (edge) {
    case 0: rect.left = screen.left; break;
    case 1: rect.top = screen.top; break;
    case 2: rect.right = screen.right; break;
    default: rect.bottom = screen.bottom; break;
  }
  xcb_connection_t* c = connection();
  if (!c) return;
  const xcb_atom_t partial = atom(c, "_NET_WM_STRUT_PARTIAL");
  const auto own = m_window.testAttribute(Qt::WA_WState_Created) ? static_cast<xcb_window_t>(m_window.winId()) : 0;
  for (const xcb_window_t window : topLevelWindows(c)) {
    if (window == own || !viewable(c, window)) continue;
    const std::vector<uint32_t> strut = readCardinals(c, window, partial, XCB_ATOM_CARDINAL);
    if (strut.size() != 12) continue;
    // A strut's start and end are the first and last pixel it covers.
    const auto overlaps = [](int from, int to, uint32_t first, uint32_t last) {
      return from <= static_cast<int>(last) && static_cast<int>(first) < to;
    };
    // Bars on any edge but the opposite one take their strip from this one's.
    const int opposite = (edge + 2) % 4;
    if (opposite != 0 && strut[0] > 0 && overlaps(rect.top, rect.bottom, strut[4], strut[5]))
      rect.left = std::max(rect.left, screen.left + static_cast<int>(strut[0]));
    if (opposite != 2 && strut[1] > 0 && overlaps(rect.top, rect.bottom, strut[6], strut[7]))
      rect.right = std::min(rect.right, screen.right - static_cast<int>(strut[1]));
    if (opposite != 1 && strut[2] > 0 && overlaps(rect.left, rect.right, strut[8], strut[9]))
      rect.top = std::max(rect.top, screen.top + static_cast<int>(strut[2]));
    if (opposite != 3 && strut[3] > 0 && overlaps(rect.left, rect.right, strut[10], strut[11]))
      rect.bottom = std::min(rect.bottom, screen.bottom - static_cast<int>(strut[3]));
  }
}

void CX11AppBarShell::SetPos(int edge, const CRect& rect) {
  m_nEdge = edge;
  m_strip = rect;
  if (m_bRegistered) WriteStrut(edge, rect);
}

void CX11AppBarShell::WriteStrut(int edge, const CRect& rect) {
  xcb_connection_t* c = connection();
  if (!c || !m_bRegistered || !m_window.testAttribute(Qt::WA_WState_Created) || rect.right <= rect.left ||
      rect.bottom <= rect.top)
    return;
  const CRect screen = ScreenRect();
  // left, right, top, bottom, then the start and end of each along its edge.
  std::array<uint32_t, 12> strut{};
  auto thickness = [](int n) { return static_cast<uint32_t>(std::max(n, 0)); };
  switch (edge) {
    case 0: strut = {thickness(rect.right - screen.left), 0, 0, 0, thickness(rect.top), thickness(rect.bottom - 1)}; break;
    case 1: strut[2] = thickness(rect.bottom - screen.top); strut[8] = thickness(rect.left); strut[9] = thickness(rect.right - 1); break;
    case 2: strut[1] = thickness(screen.right - rect.left); strut[6] = thickness(rect.top); strut[7] = thickness(rect.bottom - 1); break;
    default: strut[3] = thickness(screen.bottom - rect.top); strut[10] = thickness(rect.left); strut[11] = thickness(rect.right - 1); break;
  }
  const auto window = static_cast<xcb_window_t>(m_window.winId());
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, atom(c, "_NET_WM_STRUT_PARTIAL"), XCB_ATOM_CARDINAL, 32, 12,
                      strut.data());
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, atom(c, "_NET_WM_STRUT"), XCB_ATOM_CARDINAL, 32, 4,
                      strut.data());
  xcb_flush(c);
}

CAppBarShell::AutoHideBar CX11AppBarShell::GetAutoHideBar(int edge) {
  xcb_connection_t* c = connection();
  if (!c) return AutoHideBar::None;
  const std::vector<uint32_t> value =
      readCardinals(c, rootWindow(c), atom(c, autoHideProperty(edge).c_str()), XCB_ATOM_WINDOW);
  if (value.empty() || value[0] == 0) return AutoHideBar::None;
  if (m_window.testAttribute(Qt::WA_WState_Created) && value[0] == m_window.winId()) return AutoHideBar::This;
  // A bar whose program ended left its name behind.
  return windowExists(c, value[0]) ? AutoHideBar::Other : AutoHideBar::None;
}

bool CX11AppBarShell::SetAutoHideBar(int edge, bool on) {
  xcb_connection_t* c = connection();
  if (!c) return true;
  const xcb_atom_t property = atom(c, autoHideProperty(edge).c_str());
  if (on) {
    const auto window = static_cast<uint32_t>(m_window.winId());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, rootWindow(c), property, XCB_ATOM_WINDOW, 32, 1, &window);
    m_autoHideWindow = window;
    m_nAutoHideEdge = edge;
  } else {
    xcb_delete_property(c, rootWindow(c), property);
    m_autoHideWindow = 0;
  }
  xcb_flush(c);
  return true;
}

void CX11AppBarShell::WindowPosChanged() {}

std::string CX11AppBarShell::LastError() { return "The X server refused the change of the app bar."; }

void CX11AppBarShell::ReportError(const std::string& text) {
  messages::informCaptioned(QStringLiteral("Generic, Line=553, File=AppBarManager"), QString::fromStdString(text));
}

CRect CX11AppBarShell::ScreenRect() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return toCRect(screen ? screen->geometry() : QRect(0, 0, 800, 600));
}

CRect CX11AppBarShell::WorkArea() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return toCRect(screen ? screen->availableGeometry() : QRect(0, 0, 800, 600));
}

CRect CX11AppBarShell::WindowRect() { return toCRect(m_window.geometry()); }

void CX11AppBarShell::MoveWindow(const CRect& rect) {
  m_window.setGeometry(rect.left, rect.top, std::max(rect.right - rect.left, 0), std::max(rect.bottom - rect.top, 0));
}

void CX11AppBarShell::SetTopmost(bool on) {
  if (m_window.testAttribute(Qt::WA_WState_Created) && m_window.windowFlags().testFlag(Qt::WindowStaysOnTopHint) == on) return;
  const bool visible = m_window.isVisible();
  m_window.setWindowFlag(Qt::WindowStaysOnTopHint, on);
  WriteDockType();
  if (visible) m_window.show();
}

void CX11AppBarShell::MakeToolWindow() {
  m_bDock = true;
  const Qt::WindowFlags flags = Qt::Tool | Qt::FramelessWindowHint |
                                (m_window.windowFlags() & Qt::WindowStaysOnTopHint);
  if (m_window.windowFlags() != flags) m_window.setWindowFlags(flags);
  m_window.setMinimumSize(0, 0);
  m_window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  WriteDockType();
}

void CX11AppBarShell::WriteDockType() {
  // Qt writes the window type when it creates the native window: it takes
  // this property, which says "dock".
  if (!m_window.testAttribute(Qt::WA_WState_Created)) return;
  if (QWindow* handle = m_window.windowHandle()) handle->setProperty("_q_xcb_wm_window_type", 0x000004);
  xcb_connection_t* c = connection();
  if (!c) return;
  const xcb_atom_t dock = atom(c, "_NET_WM_WINDOW_TYPE_DOCK");
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(m_window.winId()),
                      atom(c, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1, &dock);
  xcb_flush(c);
}

void CX11AppBarShell::UpdateWindow() { m_window.repaint(); }

CPoint CX11AppBarShell::CursorPos() {
  const QPoint p = QCursor::pos();
  return {p.x(), p.y()};
}

bool CX11AppBarShell::AnotherWindowActive() {
  xcb_connection_t* c = connection();
  if (!c) return QGuiApplication::focusWindow() == nullptr;
  const std::vector<uint32_t> active =
      readCardinals(c, rootWindow(c), atom(c, "_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW);
  if (active.empty() || active[0] == 0) return false;
  // Windows of this program count as the bar's own.
  for (const QWindow* window : QGuiApplication::topLevelWindows()) {
    if (window->handle() && window->winId() == active[0]) return false;
  }
  return true;
}

void CX11AppBarShell::StartTimer(int id, int milliseconds) {
  QTimer*& timer = m_timers[id];
  if (!timer) {
    timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, [this, id] { m_onTimer(id); });
  }
  timer->start(milliseconds);
}

void CX11AppBarShell::StopTimer(int id) {
  if (const auto it = m_timers.find(id); it != m_timers.end()) it->second->stop();
}

long long CX11AppBarShell::Now() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void CX11AppBarShell::Pause() {
  // The slide holds the window's thread, as the bar's slide always did; the
  // window is painted at every step.
  QCoreApplication::sendPostedEvents(&m_window, QEvent::UpdateRequest);
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

}  // namespace autorun
