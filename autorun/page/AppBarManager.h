#pragma once
// The app bar: the window docks to an edge of the screen, the shell keeps
// other windows out of its strip, and with auto-hide it collapses to a
// 2-pixel sliver that slides out when the mouse touches it. A small state
// object inside the main window, driven by the project's load, the window's
// moves and sizes, the mouse and two timers.

#include <string>

#include "AppBarShell.h"

namespace autorun {

class CAppBarManager {
 public:
  enum Edge { Left = 0, Top = 1, Right = 2, Bottom = 3 };
  static constexpr int kAutoHideTimer = 1;   // collapses a shown bar the mouse left
  static constexpr int kSlideOutTimer = 2;   // shows a hidden bar the mouse touches
  static constexpr int kSliver = 2;

  // The bar options of a project.
  struct Options {
    bool onTop = false;
    std::string position;  // "top", "bottom", "left" or "right" exactly; else right
    bool autoHide = false;
    int width = 200;
    int height = 200;
  };

  explicit CAppBarManager(CAppBarShell& shell) : m_shell(shell) {}

  // The bar's set-up while a project loads, before its page is built.
  void SetUp(const Options& options);
  // After the page is loaded and shown: an auto-hiding bar starts hiding.
  void PageShown();

  void Register();
  void Unregister();
  void SetTopmost(bool on);
  // The rectangle the shell proposes, cut to the bar's thickness on its edge.
  void QueryPos(CRect& rect);
  void SetPos(int edge, CRect rect, bool move);
  void SetSide(int edge);
  bool SetAutoHide(bool on);
  void Hide();
  void Show();
  // Moves the window to the target in steps over the show or hide duration.
  void Slide(const CRect& target);
  // Back to an unplaced bar on the right edge (a display change).
  void Reset();

  // The window's messages.
  void OnMove();
  void OnSize();
  void OnWindowPosChanged();
  // The mouse is over the window.
  void OnHitTest();
  void OnTimer(int id);
  // The shell moved the bars around.
  void OnPosChanged();
  void OnDisplayChange() { Reset(); }

  bool IsAppBar() const { return m_bAppBar; }
  bool Registered() const { return m_bRegistered; }
  bool AutoHide() const { return m_bAutoHide; }
  bool Hidden() const { return m_bHidden; }
  bool OnTop() const { return m_bOnTop; }
  int EdgeSide() const { return m_nEdge; }
  int Width() const { return m_nWidth; }
  int Height() const { return m_nHeight; }
  const CRect& FullRect() const { return m_rcFull; }

 private:
  CAppBarShell& m_shell;
  bool m_bAppBar = false;
  int m_nHideDuration = 400;
  int m_nShowDuration = 200;
  bool m_bRegistered = false;
  CRect m_rcFull;
  int m_nSavedWidth = 0;
  int m_nSavedHeight = 0;
  bool m_bAutoHide = false;
  bool m_bWantsAutoHide = false;  // the project's option, applied once the page shows
  bool m_bOnTop = false;
  bool m_bHidden = false;
  int m_nEdge = Right;
  int m_nWidth = 0;
  int m_nHeight = 0;
};

}  // namespace autorun
