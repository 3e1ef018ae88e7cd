/*
 * Docks the main window to a screen edge through CAppBarShell and optionally collapses it to a
 * sliver. SetUp, run at load, picks the edge, the topmost state and the bar's thickness, and
 * PageShown later switches auto-hide on. Every placement goes through SetPos, which asks the shell
 * for the strip and records it in m_rcFull only while auto-hide is off. Hide and Show slide
 * between m_rcFull and a kSliver-wide strip on its edge, and the two timers decide when. The
 * window messages bring the stored sizes and the shell's strip back in line.
 */
#include "AppBarManager.h"

namespace autorun {

namespace {

int widthOf(const CRect& r) { return r.right - r.left; }
int heightOf(const CRect& r) { return r.bottom - r.top; }
// Half-open, like the window rectangles it is used on.
bool contains(const CRect& r, CPoint p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// The rectangle cut to a thickness on the side of its edge.
void cutToEdge(CRect& r, int edge, int width, int height) {
  switch (edge) {
    case CAppBarManager::Left: r.right = r.left + width; break;
    case CAppBarManager::Top: r.bottom = r.top + height; break;
    case CAppBarManager::Right: r.left = r.right - width; break;
    default: r.top = r.bottom - height; break;
  }
}

}  // namespace

void CAppBarManager::SetUp(const Options& options) {
  m_bAppBar = true;
  m_nEdge = Right;
  m_bOnTop = false;
  m_bAutoHide = false;
  m_bHidden = false;
  m_nWidth = options.width;
  m_nHeight = options.height;
  m_shell.MakeToolWindow();
  // Only the exact lower-case words move the bar: "Top" stays on the right.
  if (options.position == "top") m_nEdge = Top;
  else if (options.position == "bottom") m_nEdge = Bottom;
  else if (options.position == "left") m_nEdge = Left;
  else if (options.position == "right") m_nEdge = Right;
  m_bWantsAutoHide = options.autoHide;
  // Here the bar is neither registered nor set to auto-hide; PageShown does the auto-hide later.
  if (options.autoHide) {
    // A bar that another bar keeps from auto-hiding is not topmost either.
    SetTopmost(options.onTop && m_shell.GetAutoHideBar(m_nEdge) != CAppBarShell::AutoHideBar::Other);
  } else {
    // This only succeeds when the shell already lists this bar as the auto-hide bar of its edge;
    // otherwise it returns false and changes nothing.
    SetAutoHide(false);
    if (options.onTop) {
      SetTopmost(true);
      Register();
    }
  }
  // An auto-hiding bar keeps the option's width and height. Example: on Top with a work area 1600
  // wide, m_nWidth becomes 1600.
  if (!options.autoHide) {
    // A bar that stays shown spans the work area along its edge.
    const CRect work = m_shell.WorkArea();
    if (m_nEdge == Top || m_nEdge == Bottom) m_nWidth = widthOf(work);
    else m_nHeight = heightOf(work);
  }
  SetSide(m_nEdge);
}

void CAppBarManager::PageShown() {
  if (m_bAppBar && m_bWantsAutoHide) SetAutoHide(true);
}

void CAppBarManager::Register() { m_bRegistered = m_shell.New(); }

// When the shell refuses the removal, the bar still counts as registered.
void CAppBarManager::Unregister() {
  if (m_shell.Remove()) m_bRegistered = false;
}

void CAppBarManager::SetTopmost(bool on) {
  m_shell.SetTopmost(on);
  m_bOnTop = on;
}

void CAppBarManager::QueryPos(CRect& rect) {
  // The thickness is taken before the rectangle is stretched along the edge, so the shell's
  // proposal is cut back to it afterwards.
  const int width = widthOf(rect);
  const int height = heightOf(rect);
  const CRect screen = m_shell.ScreenRect();
  if (m_nEdge == Left || m_nEdge == Right) {
    rect.top = 0;
    rect.bottom = heightOf(screen);
  } else {
    rect.left = 0;
    rect.right = widthOf(screen);
  }
  m_shell.QueryPos(m_nEdge, rect);
  cutToEdge(rect, m_nEdge, width, height);
}

void CAppBarManager::SetPos(int edge, CRect rect, bool move) {
  m_nEdge = edge;
  QueryPos(rect);
  m_shell.SetPos(edge, rect);
  if (move) m_shell.MoveWindow(rect);
  // While auto-hiding, the window may be only a sliver, so the full rectangle is not overwritten.
  if (!m_bAutoHide) m_rcFull = rect;
}

void CAppBarManager::SetSide(int edge) {
  const CRect screen = m_shell.ScreenRect();
  CRect rect{0, 0, widthOf(screen), heightOf(screen)};
  // Auto-hide is cleared during the placement so that SetPos records the new full rectangle;
  // desktop redraw is held off meanwhile.
  const bool autoHide = m_bAutoHide;
  if (autoHide) {
    m_shell.SetDesktopRedraw(false);
    m_bAutoHide = false;
  }
  switch (edge) {
    case Left: rect.right = m_nWidth; break;
    case Top: rect.bottom = m_nHeight; break;
    // Example: a 1920-wide screen and width 200 put the left side at 1720.
    case Right: rect.left = widthOf(screen) - m_nWidth; break;
    default: rect.top = heightOf(screen) - m_nHeight; break;
  }
  SetPos(edge, rect, true);
  if (autoHide) {
    m_bAutoHide = true;
    m_shell.SetDesktopRedraw(true);
    m_shell.RedrawDesktop();
  }
}

bool CAppBarManager::SetAutoHide(bool on) {
  if (on) {
    // Another bar that auto-hides on this edge keeps this one shown.
    if (m_shell.GetAutoHideBar(m_nEdge) == CAppBarShell::AutoHideBar::Other) return false;
    if (!m_shell.SetAutoHideBar(m_nEdge, true)) return false;
    m_bAutoHide = true;
    // The sizes are saved before hiding and are restored when auto-hide is switched off;
    // OnPosChanged rebuilds the full rectangle from them.
    m_nSavedWidth = m_nWidth;
    m_nSavedHeight = m_nHeight;
    Hide();
    return true;
  }
  // Only the bar the shell has as auto-hide bar of this edge can give that role up.
  if (m_shell.GetAutoHideBar(m_nEdge) != CAppBarShell::AutoHideBar::This) return false;
  if (!m_shell.SetAutoHideBar(m_nEdge, false)) {
    m_shell.ReportError(m_shell.LastError());
    return false;
  }
  m_bAutoHide = false;
  m_nWidth = m_nSavedWidth;
  m_nHeight = m_nSavedHeight;
  SetSide(m_nEdge);
  return true;
}

void CAppBarManager::Hide() {
  if (!m_bAutoHide) return;
  // Example: full {1720,0,1920,1080} on Right gives the sliver {1918,0,1920,1080}.
  CRect sliver = m_rcFull;
  switch (m_nEdge) {
    case Left: sliver.right = sliver.left + kSliver; break;
    case Top: sliver.bottom = sliver.top + kSliver; break;
    case Right: sliver.left = sliver.right - kSliver; break;
    default: sliver.top = sliver.bottom - kSliver; break;
  }
  // m_bHidden is set before the slide, so OnSize during the slide keeps the bar's stored
  // thickness.
  m_bHidden = true;
  Slide(sliver);
}

void CAppBarManager::Show() {
  Slide(m_rcFull);
  m_bHidden = false;
  // The auto-hide timer then checks every 500 units whether the bar should collapse again.
  if (m_bAutoHide) m_shell.StartTimer(kAutoHideTimer, 500);
}

void CAppBarManager::Slide(const CRect& target) {
  if (m_nHideDuration > 0 && m_nShowDuration > 0) {
    const CRect current = m_shell.WindowRect();
    // dx and dy are twice the shift of the centre. Example: hiding {1720..1920} to {1918..1920}
    // gives dx 198, so the whole 200-wide bar moves right by 198. Showing gives dx −198 and starts
    // at {1918..2118}.
    const bool show = widthOf(target) > widthOf(current) || heightOf(target) > heightOf(current);
    const long long duration = show ? m_nShowDuration : m_nHideDuration;
    const int dx = target.left + target.right - current.left - current.right;
    const int dy = target.top + target.bottom - current.top - current.bottom;
    // A bar that grows starts as far outside as it travels and takes its full
    // size at once; one that shrinks moves out whole and is cut at the end.
    CRect start = current;
    if (show) {
      start = {target.left - dx, target.top - dy, target.right - dx, target.bottom - dy};
      m_shell.MoveWindow(start);
    }
    const long long begin = m_shell.Now();
    for (long long elapsed = 0; (elapsed = m_shell.Now() - begin) < duration;) {
      const int x = static_cast<int>(dx * elapsed / duration);
      const int y = static_cast<int>(dy * elapsed / duration);
      m_shell.MoveWindow({start.left + x, start.top + y, start.right + x, start.bottom + y});
      if (show) m_shell.UpdateWindow();
      else m_shell.RedrawDesktop();
      m_shell.Pause();
    }
  }
  // The last move always lands exactly on the target, also when either duration is 0 and there is
  // no animation.
  m_shell.MoveWindow(target);
}

void CAppBarManager::Reset() {
  m_nEdge = Right;
  m_nWidth = m_nHeight = 0;
  m_bOnTop = false;
  m_bAutoHide = false;
  CRect rect;
  // The thickness comes from the rectangle passed in, not from the zeroed width and height.
  QueryPos(rect);
  m_shell.MoveWindow(rect);
  m_shell.WindowPosChanged();
}

void CAppBarManager::OnMove() {
  // An auto-hiding bar moves itself while sliding, so its moves are not docked again.
  if (!m_bAutoHide && m_bRegistered) SetPos(m_nEdge, m_shell.WindowRect(), true);
}

void CAppBarManager::OnSize() {
  if (m_bRegistered) SetPos(m_nEdge, m_shell.WindowRect(), true);
  // A hidden bar's sliver size is not taken as the bar's thickness. Example: on Right, a window
  // 250 wide sets m_nWidth to 250.
  if (m_bHidden) return;
  const CRect window = m_shell.WindowRect();
  if (m_nEdge == Top || m_nEdge == Bottom) m_nHeight = heightOf(window);
  else m_nWidth = widthOf(window);
}

void CAppBarManager::OnWindowPosChanged() {
  if (!m_bAppBar) return;
  m_shell.UpdateWindow();
  m_shell.WindowPosChanged();
}

void CAppBarManager::OnHitTest() {
  // The short one-shot timer lets OnTimer check that the mouse is still over the sliver before the
  // bar slides out.
  if (m_bAutoHide && m_bHidden) m_shell.StartTimer(kSlideOutTimer, 50);
}

void CAppBarManager::OnTimer(int id) {
  if (id == kAutoHideTimer) {
    if (m_bHidden || !m_bAutoHide) return;
    // The bar hides only when the cursor has left it and another window is active.
    if (!contains(m_shell.WindowRect(), m_shell.CursorPos()) && m_shell.AnotherWindowActive()) {
      m_shell.StopTimer(kAutoHideTimer);
      Hide();
    }
  } else if (id == kSlideOutTimer) {
    m_shell.StopTimer(kSlideOutTimer);
    if (m_bAutoHide && m_bHidden && contains(m_shell.WindowRect(), m_shell.CursorPos())) Show();
  }
}

void CAppBarManager::OnPosChanged() {
  const CRect screen = m_shell.ScreenRect();
  CRect rect{0, 0, widthOf(screen), heightOf(screen)};
  if (m_bAutoHide) {
    m_rcFull = rect;
    // The full rectangle is rebuilt from the saved sizes because the window may be a sliver now;
    // SetPos below leaves it alone while auto-hide is on.
    cutToEdge(m_rcFull, m_nEdge, m_nSavedWidth, m_nSavedHeight);
  }
  const CRect window = m_shell.WindowRect();
  cutToEdge(rect, m_nEdge, widthOf(window), heightOf(window));
  SetPos(m_nEdge, rect, true);
}

}  // namespace autorun
