#pragma once
// The program's one window: it finds the project, chooses the data file made
// for the screen width, keeps one instance per title, takes the look of the
// project's window type, paints the page through a back buffer, feeds mouse
// events to the elements and changes pages when scripts ask for it.

#include <memory>
#include <optional>
#include <string>

#include <QElapsedTimer>
#include <QEvent>
#include <QIcon>
#include <QTimer>
#include <QWidget>

#include "AppBarManager.h"
#include "BrowserDocument.h"
#include "DesktopServices.h"
#include "MessageBus.h"
#include "MultiFileZez.h"
#include "MultiResolution.h"
#include "PageWindow.h"
#include "ProjectNavigator.h"
#include "RegistryStore.h"
#include "WindowCommands.h"
#include "WindowType.h"

namespace autorun {

class CBrowser;
class CElementAccessible;
class CSingleInstance;
class CX11AppBarShell;
}  // namespace autorun

class QFileSystemWatcher;

namespace autorun {

// The command-line argument when exactly one was given, else empty.
extern std::string g_strCommandArg;

// The window's private messages: posted to it as events.
enum class WindowMessage {
  ChangePage = QEvent::User + 10,
  Start = QEvent::User + 11,
  Reload = QEvent::User + 12,
  AlreadyRunning = QEvent::User + 13,
  NextPage = QEvent::User + 14,
  PrevPage = QEvent::User + 15,
};

class CWindowEvent : public QEvent {
 public:
  explicit CWindowEvent(WindowMessage message, std::string parameters = {})
      : QEvent(static_cast<QEvent::Type>(message)), m_strParameters(std::move(parameters)) {}
  // The project a page change names.
  const std::string m_strParameters;
};

class CMainWnd : public QWidget, public CPageWindow, public CWindowCommands {
  Q_OBJECT

 public:
  CMainWnd();
  ~CMainWnd() override;

  // Finds the project named on the command line (or the archive named after
  // the program) and loads it with the single-instance test. On failure the
  // reason is in Failure(); a second instance fails with an empty reason.
  // The Start message does this and shows the window.
  bool Start(const std::string& commandArg);
  // While on, the page is loaded again whenever a file of the project (its
  // container or data files, its pictures and sounds) changes: authors see
  // what they save.
  void SetWatching(bool on);
  // Takes a project path or archive entry name: true when a file of that name
  // exists or the archive holds data files.
  bool SelectProject(const std::string& path);
  // Loads the selected project into the document (see the class comment).
  bool LoadProject(bool checkSingleInstance);
  // True when another instance runs with this title.
  bool CheckSingleInstance(const QString& title);

  // The page painted into an image of its size, with what its hosted
  // controls show drawn at their places.
  QImage RenderPage();
  // No page change that scripts or other windows asked for is still on its way.
  bool Settled() const { return m_nPagesAskedFor == 0; }
  // A hosted control is still loading what it shows (the browser's Busy).
  bool ControlsBusy() const;

  CBrowserDocument& Document() { return m_document; }
  CBrowser* Page() const { return m_document.Page(); }
  const CDataFile* DataFile() const { return m_navigator.Current(); }
  const CMultiFileZez& Archive() const { return m_navigator.Archive(); }
  WindowType GetWindowType() const { return m_windowType; }
  // The app bar a project made of the window (see IsAppBar).
  CAppBarManager& AppBar() { return m_appBar; }
  bool IsAppBar() const { return m_bAppBar; }
  const QString& Failure() const { return m_strFailure; }

  // A click from the keyboard or an assistive tool: "OnMouseDown", then "OnMouseUp".
  void Click(CElement* element);
  // The element that Tab moved to, or null.
  const CElement* KeyboardFocus() const { return m_pKeyboardFocus; }
  // The page's elements as assistive tools see them, made when first asked for.
  const std::vector<CElementAccessible*>& AccessibleElements() const;

  // The page's window.
  void InvalidateRect(const QRect& rect) override;
  void SetWindowRegion(const QRegion& region) override;
  QImage GrabScreenUnderWindow() override;
  QWidget* ControlParent() override { return this; }

  // What scripts ask for; posted, so a running script finishes first.
  void PostClose() override;
  void PostChangePage(const std::string& project) override;
  void PostNextPage() override;
  void PostPrevPage() override;
  void Minimize() override;

 signals:
  // The window gave up and closes: no project, a failed page change, or a
  // second instance (which has no reason to give).
  void failed(const QString& reason);
  // The window closed: the program ends.
  void closed();

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void ApplyWindowType(WindowType type, int width, int height);
  void SetIcon(const std::string& icon);
  // Loads the page named by a page change (or the same page again) and shows it.
  void ChangePage(const std::optional<std::string>& project);
  void Fail(const QString& reason);
  // Why the navigator could not give a data file, in the user's words.
  QString FailureText() const;
  void AlreadyRunning();
  // A screen backdrop shows the screen as it is now.
  void RecaptureBackdrop();
  void SetCursorFor(const CElement* element);
  void FireEvent(CElement* element, const char* event);
  void InvalidateElement(const CElement* element);
  // Before the page's elements go away.
  void ForgetAccessibleElements();
  // Watches the project's files anew: saving often replaces a file.
  void WatchProject();
  void ProjectChanged();
  // A window message another autorun window posted.
  void ReceiveMessage(unsigned message, unsigned wParam, int lParam);
  // Posts a page change (ChangePage, Reload, NextPage, PrevPage) to the window.
  void PostPageMessage(WindowMessage message, std::string parameters = {});

  CIniRegistryStore m_registry{CIniRegistryStore::DefaultPath()};  // the user's registry values
  CBrowserDocument m_document;
  std::unique_ptr<CX11AppBarShell> m_pAppBarShell;
  CAppBarManager m_appBar;
  bool m_bAppBar = false;
  CDesktopServices m_desktop;
  CMessageBus m_bus;
  CElement* m_pPressed = nullptr;
  CElement* m_pHover = nullptr;
  CElement* m_pKeyboardFocus = nullptr;  // element that Tab moved to, drawn with a focus frame
  CProjectNavigator m_navigator{m_document.Context().Folders()};
  WindowType m_windowType = WindowType::Caption;
  std::unique_ptr<CDataFile> m_pWorkingCopy;  // what the page was loaded from
  CMultiResolution m_resolution;
  std::unique_ptr<CSingleInstance> m_pInstance;
  QIcon m_icon;
  std::optional<QPoint> m_pressOffset;  // where the window was grabbed for dragging
  bool m_bWindowMoved = false;
  bool m_bRecapturing = false;
  bool m_bClosed = false;
  int m_nPagesAskedFor = 0;  // page changes posted and not yet handled
  QElapsedTimer m_lastRecapture;
  QFileSystemWatcher* m_pWatcher = nullptr;  // with --watch
  QTimer m_watchDelay;                       // a save is often several writes
  QString m_strFailure;
  mutable std::vector<CElementAccessible*> m_accessibleElements;  // owned by Qt's accessibility
};

}  // namespace autorun
