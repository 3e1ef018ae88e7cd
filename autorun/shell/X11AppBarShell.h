#pragma once
// The app bar's shell on X11: the bar is a dock window whose strut
// (_NET_WM_STRUT_PARTIAL) keeps other windows out of its strip, as EWMH
// window managers honour it. Which bar auto-hides on an edge is kept on the
// root window, so bars of different programs see each other. Without an X
// display (offscreen) only the window itself moves.

#include <functional>
#include <map>

#include <QObject>
#include <QTimer>

#include "AppBarShell.h"

class QWidget;

namespace autorun {

class CX11AppBarShell : public QObject, public CAppBarShell {
 public:
  // onTimer is called with the id of a timer that is due.
  CX11AppBarShell(QWidget& window, std::function<void(int id)> onTimer);
  ~CX11AppBarShell() override;

  bool New() override;
  bool Remove() override;
  void QueryPos(int edge, CRect& rect) override;
  void SetPos(int edge, const CRect& rect) override;
  AutoHideBar GetAutoHideBar(int edge) override;
  bool SetAutoHideBar(int edge, bool on) override;
  void WindowPosChanged() override;
  std::string LastError() override;
  void ReportError(const std::string& text) override;
  CRect ScreenRect() override;
  CRect WorkArea() override;
  CRect WindowRect() override;
  void MoveWindow(const CRect& rect) override;
  void SetTopmost(bool on) override;
  void MakeToolWindow() override;
  void UpdateWindow() override;
  void SetDesktopRedraw(bool) override {}
  void RedrawDesktop() override {}
  CPoint CursorPos() override;
  bool AnotherWindowActive() override;
  void StartTimer(int id, int milliseconds) override;
  void StopTimer(int id) override;
  long long Now() override;
  void Pause() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The strut of the registered bar; none after Remove.
  void WriteStrut(int edge, const CRect& rect);
  void WriteDockType();
  // Takes this bar's name off the root window's auto-hide property of its
  // edge: other bars may auto-hide there once it is gone.
  void ForgetAutoHide();

  QWidget& m_window;
  std::function<void(int)> m_onTimer;
  std::map<int, QTimer*> m_timers;
  bool m_bRegistered = false;
  bool m_bDock = false;  // the window is an app bar
  int m_nEdge = 2;
  CRect m_strip;
  uint32_t m_autoHideWindow = 0;  // the window named as auto-hiding, or 0
  int m_nAutoHideEdge = 0;
};

}  // namespace autorun
