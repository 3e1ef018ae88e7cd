#pragma once
// What the app bar asks of the desktop shell and of its own window: the
// shell keeps other windows out of the bar's strip and knows which bar
// auto-hides on which edge; the window moves, and reports the mouse. Tests
// drive the app bar through a fake; the program through the X11 shell.
// Rectangles are screen pixels with right and bottom excluded.

#include <string>

#include "Element.h"

namespace autorun {

class CAppBarShell {
 public:
  // Who auto-hides on an edge.
  enum class AutoHideBar { None, This, Other };

  virtual ~CAppBarShell() = default;

  // The shell's side: register and remove the bar, propose and take its
  // strip, tell it the window moved.
  virtual bool New() = 0;
  virtual bool Remove() = 0;
  virtual void QueryPos(int edge, CRect& rect) = 0;
  virtual void SetPos(int edge, const CRect& rect) = 0;
  virtual AutoHideBar GetAutoHideBar(int edge) = 0;
  virtual bool SetAutoHideBar(int edge, bool on) = 0;
  virtual void WindowPosChanged() = 0;
  // Why the last call failed, in the system's words.
  virtual std::string LastError() = 0;
  // Tells the user (the one box the bar shows).
  virtual void ReportError(const std::string& text) = 0;

  // The screen and the part of it that other bars leave to windows.
  virtual CRect ScreenRect() = 0;
  virtual CRect WorkArea() = 0;

  // The bar's window.
  virtual CRect WindowRect() = 0;
  virtual void MoveWindow(const CRect& rect) = 0;
  virtual void SetTopmost(bool on) = 0;
  // Shows the window as a tool window that no task bar lists.
  virtual void MakeToolWindow() = 0;
  virtual void UpdateWindow() = 0;
  virtual void SetDesktopRedraw(bool on) = 0;
  virtual void RedrawDesktop() = 0;
  virtual CPoint CursorPos() = 0;
  // True when another program's window is active: not this window, none, nor
  // a window this one owns.
  virtual bool AnotherWindowActive() = 0;

  // Timers 1 and 2: the shell calls the bar's OnTimer when one is due.
  virtual void StartTimer(int id, int milliseconds) = 0;
  virtual void StopTimer(int id) = 0;
  // The clock of the slides: milliseconds, and a short wait between steps.
  virtual long long Now() = 0;
  virtual void Pause() = 0;
};

}  // namespace autorun
