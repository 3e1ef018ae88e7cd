/*
 * Hosts a script-driven page in a Qt window. It picks a data file through the navigator, loads it
 * into the document, applies window options and a window type, and turns mouse, keyboard and
 * screen events into element script events. Page changes, reloads and closes are posted and
 * handled later in event() rather than at once. An optional file watcher reloads the project once
 * edits settle. App-bar mode passes moves, sizes and hit tests to the app-bar helper instead of
 * centring a normal window.
 */
#include "MainWnd.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include "ActiveXElement.h"
#include "Browser.h"
#include "Cp1252.h"
#include "DataFile.h"
#include "MessageSeam.h"
#include "PageAccessible.h"
#include "PaintContext.h"
#include "ProjectPath.h"
#include "RegistryStore.h"
#include "RegularFile.h"
#include "Script.h"
#include "SingleInstance.h"
#include "WindowOptions.h"
#include "X11AppBarShell.h"
#include "X11Window.h"

namespace autorun {

// Read when the Start message is handled in event(), so it must hold the command argument before
// that message arrives.
std::string g_strCommandArg;

namespace {

// Decodes text held as cp1252 bytes into a QString by way of UTF-16.
QString fromBytes(const std::string& text) { return QString::fromStdU16String(cp1252::toUtf16(text)); }

// Falls back to 800×600 without a primary screen, so sizing and centring still have numbers to
// work with.
QRect screenRect() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->geometry() : QRect(0, 0, 800, 600);
}

// The program's own icon: a disc with a start arrow.
QIcon builtInIcon() {
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(QColor(0x1F, 0x5F, 0xA8));
  painter.setPen(Qt::NoPen);
  painter.drawEllipse(1, 1, 30, 30);
  painter.setBrush(Qt::white);
  const QPoint arrow[] = {{12, 8}, {25, 16}, {12, 24}};
  painter.drawPolygon(arrow, 3);
  painter.end();
  return QIcon(pixmap);
}

}  // namespace

// The app-bar shell's timer callback reaches m_appBar through this, so it relies on m_appBar
// existing whenever the shell's timers fire.
CMainWnd::CMainWnd()
    : m_document(this),
      m_pAppBarShell(std::make_unique<CX11AppBarShell>(*this, [this](int id) { m_appBar.OnTimer(id); })),
      m_appBar(*m_pAppBarShell),
      m_desktop(this, m_document.Context().Folders()) {
  // The static initialiser makes the accessibility install run once per process, however many
  // windows are built.
  static const bool accessible = (CPageAccessible::Install(), true);
  Q_UNUSED(accessible);
  m_document.Context().SetWindow(this);
  m_document.Context().SetServices(&m_desktop);
  m_document.Context().SetRegistry(&m_registry);
  connect(&m_bus, &CMessageBus::received, this, &CMainWnd::ReceiveMessage);
  // Listening starts at construction, so messages from other instances can reach ReceiveMessage
  // before any project has loaded.
  m_bus.Listen();
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    // A new screen size may call for another data file; an app bar only
    // starts again from its edge.
    connect(screen, &QScreen::geometryChanged, this, [this] {
      if (m_bAppBar) m_appBar.OnDisplayChange();
      else PostPageMessage(WindowMessage::Reload);
    });
  }
}

// Accessible interfaces refer to page elements, so they are removed before the document clears.
CMainWnd::~CMainWnd() {
  ForgetAccessibleElements();
  m_document.Clear();
}

// On failure m_strFailure holds the text to show. When another instance runs it stays empty after
// the clear here, and Fail then closes without a message.
bool CMainWnd::Start(const std::string& commandArg) {
  m_strFailure.clear();
  const std::string program = cp1252::fromUtf8(QCoreApplication::applicationFilePath().toStdString());
  if (!m_navigator.Start(commandArg, program, screenRect().width())) {
    m_strFailure = FailureText();
    return false;
  }
  if (!LoadProject(true)) return false;
  WatchProject();
  return true;
}

// Turning off deletes the watcher and its connections; turning on while a watcher exists does
// nothing.
void CMainWnd::SetWatching(bool on) {
  if (!on) {
    delete m_pWatcher;
    m_pWatcher = nullptr;
    return;
  }
  if (m_pWatcher) return;
  m_pWatcher = new QFileSystemWatcher(this);
  m_watchDelay.setSingleShot(true);
  // Each change notice restarts this single-shot timer, so a burst of notices leads to one
  // ProjectChanged call 300 ms after the last notice.
  m_watchDelay.setInterval(300);
  connect(&m_watchDelay, &QTimer::timeout, this, &CMainWnd::ProjectChanged);
  const auto changed = [this] { m_watchDelay.start(); };
  connect(m_pWatcher, &QFileSystemWatcher::fileChanged, this, changed);
  connect(m_pWatcher, &QFileSystemWatcher::directoryChanged, this, changed);
  WatchProject();
}

void CMainWnd::WatchProject() {
  if (!m_pWatcher) return;
  // Earlier paths are all dropped first, since the project folder may differ after a page change.
  if (!m_pWatcher->files().isEmpty()) m_pWatcher->removePaths(m_pWatcher->files());
  if (!m_pWatcher->directories().isEmpty()) m_pWatcher->removePaths(m_pWatcher->directories());
  const QString folder = QString::fromStdString(projectpath::nativeName(m_document.Context().Folders().ProjectDir()));
  if (folder.isEmpty()) return;
  // The project's folder and one level of folders below it: pictures and
  // sounds often have one of their own.
  QStringList paths{folder};
  // The list, including the folder itself, stops at 2000 paths; further entries in a large tree go
  // unwatched.
  constexpr int kMostPaths = 2000;
  const QDir::Filters filter = QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot;
  for (const QFileInfo& entry : QDir(folder).entryInfoList(filter)) {
    if (paths.size() >= kMostPaths) break;
    paths << entry.filePath();
    if (!entry.isDir()) continue;
    for (const QFileInfo& inner : QDir(entry.filePath()).entryInfoList(QDir::Files)) {
      if (paths.size() >= kMostPaths) break;
      paths << inner.filePath();
    }
  }
  m_pWatcher->addPaths(paths);
}

// Rereads at the current screen width, so a width-specific data file may be chosen. The watch list
// is rebuilt either way, since rewriting a file can replace what was watched.
void CMainWnd::ProjectChanged() {
  const int width = screenRect().width();
  if (m_navigator.Reread(width) && LoadProject(false)) {
    show();
    update();
  } else {
    // Often a file caught in the middle of being written: the next change
    // brings the page back. The page shown stays.
    std::fprintf(stderr, "autorun: %s\n", qPrintable(FailureText()));
  }
  WatchProject();
}

bool CMainWnd::SelectProject(const std::string& path) { return m_navigator.Select(path, screenRect().width()); }

// Maps the navigator's last failure and its subject to a message; None gives an empty string, for
// which Fail shows no message.
QString CMainWnd::FailureText() const {
  const QString subject = fromBytes(m_navigator.Subject());
  switch (m_navigator.LastFailure()) {
    case CProjectNavigator::Failure::None:
      break;
    case CProjectNavigator::Failure::NotFound:
      return QStringLiteral("The project \"%1\" cannot be found.").arg(subject);
    case CProjectNavigator::Failure::NoProject:
      return QStringLiteral("No project to show: name a project file (.zez or .zeb) or folder, or put \"%1\" "
                            "beside the program.")
          .arg(fromBytes(projectpath::fileName(m_navigator.Subject())));
    case CProjectNavigator::Failure::Unreadable:
      return QStringLiteral("The project \"%1\" cannot be read: it is neither a container made by zez pack nor a "
                            "data file of [sections] and \"key = value\" lines, or it is damaged.")
          .arg(subject);
    case CProjectNavigator::Failure::PageMissing:
      return QStringLiteral("The page \"%1\" is not in the project.").arg(subject);
  }
  return {};
}

// Works on a copy of the chosen data file: the resolution step and pre-load scripts receive the
// copy, and it is kept in m_pWorkingCopy only once the document has loaded it.
bool CMainWnd::LoadProject(bool checkSingleInstance) {
  const CDataFile* chosen = m_navigator.Choose();
  if (!chosen) {
    m_strFailure = FailureText();
    return false;
  }
  auto copy = chosen->Copy();
  // Everything pointing into the old page goes before Clear: accessible interfaces here, and the
  // pressed, hover and focus pointers next, which would otherwise dangle.
  ForgetAccessibleElements();
  m_document.Clear();
  m_pPressed = m_pHover = m_pKeyboardFocus = nullptr;
  m_appBar.Unregister();
  const QRect screen = screenRect();
  m_resolution.Apply(*copy, screen.width(), screen.height());

  CWindowOptions options;
  options.Read(*copy, m_document.Context().Registry());
  setWindowTitle(fromBytes(options.title));
  // Only the first load checks. If another instance with this title runs, this returns false with
  // no failure text.
  if (checkSingleInstance && CheckSingleInstance(windowTitle())) return false;

  CScript::RunPreLoadScripts(*copy, m_document.Context());
  SetIcon(options.icon);
  m_bAppBar = options.appBar;
  // An app bar keeps its window type only for the backdrop checks and takes its geometry from the
  // bar settings; other windows get flags, a fixed size and centring.
  if (m_bAppBar) {
    m_windowType = windowTypeOf(options.type);
    clearMask();
    m_appBar.SetUp(options.bar);
  } else {
    ApplyWindowType(windowTypeOf(options.type), options.width, options.height);
  }
  update();
  m_document.Load(*copy);
  m_pWorkingCopy = std::move(copy);
  // Page() is read after Load, so it refers to the new page.
  if (CBrowser* page = Page()) {
    if (!size().isEmpty()) page->SetSize(this->width(), this->height());
    // A shaped window takes its outline before it shows.
    page->ApplyRegion();
    // OnLoad fires after size and region are set, so its scripts see the page's final geometry.
    page->FireEvent("OnLoad");
  }
  if (m_bAppBar) m_appBar.PageShown();
  return true;
}

// Kept in m_pInstance until close, so anotherStarted can arrive while this window lives; it
// becomes a posted AlreadyRunning event.
bool CMainWnd::CheckSingleInstance(const QString& title) {
  m_pInstance = std::make_unique<CSingleInstance>(title);
  connect(m_pInstance.get(), &CSingleInstance::anotherStarted, this,
          [this] { QCoreApplication::postEvent(this, new CWindowEvent(WindowMessage::AlreadyRunning)); });
  return m_pInstance->AnotherRuns();
}

// A missing or non-regular file, or an icon that reports no sizes, falls back to the drawn
// built-in icon.
void CMainWnd::SetIcon(const std::string& icon) {
  const std::string path = m_document.Context().Folders().Resolve(icon);
  m_icon = regularfile::isRegular(projectpath::nativeName(path))
               ? QIcon(QString::fromStdString(projectpath::nativeName(path)))
               : QIcon();
  if (m_icon.isNull() || m_icon.availableSizes().isEmpty()) m_icon = builtInIcon();
  setWindowIcon(m_icon);
}

void CMainWnd::ApplyWindowType(WindowType type, int width, int height) {
  using Frame = x11::Frame;
  Qt::WindowFlags flags;
  // Qt's flags cannot ask for a border without a title bar, nor keep a
  // window manager from offering to maximize: the frames with a border say
  // so themselves. None of them can be resized.
  std::optional<Frame> frame;
  switch (type) {
    case WindowType::DialogFrame:
      flags = Qt::Dialog | Qt::CustomizeWindowHint;
      frame = Frame{Frame::Move | Frame::Close, Frame::Border};
      break;
    case WindowType::ThinBorder:
      flags = Qt::Window | Qt::CustomizeWindowHint;
      frame = Frame{Frame::Move | Frame::Close, Frame::Border};
      break;
    case WindowType::Shaped:
      flags = Qt::Window | Qt::FramelessWindowHint;
      break;
    case WindowType::ScreenBackdrop:
      flags = Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint;
      break;
    case WindowType::Caption:
      flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
              Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
      frame = Frame{Frame::Move | Frame::Minimize | Frame::Close,
                    Frame::Border | Frame::Title | Frame::Menu | Frame::MinimizeButton};
      break;
  }
  m_windowType = type;
  // Changing the flags hides the window: only when they change.
  if (windowFlags() != flags) setWindowFlags(flags);
  // Shaped and backdrop windows write no frame hints.
  if (frame) x11::WriteFrame(*this, *frame);
  // The whole window until a shaped page gives its outline.
  clearMask();
  setFixedSize(std::clamp(width, 0, CBrowser::kMaxSide), std::clamp(height, 0, CBrowser::kMaxSide));
  const QRect screen = screenRect();
  // Centres using the clamped size: for example, 1000×700 on a 1920×1080 screen at the origin goes
  // to (460, 190).
  move(screen.x() + (screen.width() - this->width()) / 2, screen.y() + (screen.height() - this->height()) / 2);
}

// Paints the whole page off screen without a focus outline, then overlays a grab of each hosted
// control. Returns a null image when there is no page or the size yields no buffer.
QImage CMainWnd::RenderPage() {
  CBrowser* page = Page();
  if (!page) return {};
  int width = 0, height = 0;
  page->GetSize(width, height);
  QImage buffer(width, height, QImage::Format_RGB32);
  if (buffer.isNull()) return {};
  {
    CPaintContext context(buffer, QRegion(buffer.rect()));
    m_document.Paint(context);
  }
  // Controls are windows of their own above the page: each one's picture is
  // laid where its window lies.
  QPainter painter(&buffer);
  for (const auto& child : page->LoadedChildren()) {
    const auto* hosted = dynamic_cast<const CActiveXElement*>(child.get());
    if (!hosted || !hosted->Control()) continue;
    CRect rect;
    hosted->GetRect(rect);
    if (!toQRect(rect).isEmpty()) painter.drawPixmap(rect.left, rect.top, hosted->Control()->grab());
  }
  return buffer;
}

// True when any hosted control's "Busy" property converts to true; a control without that property
// counts as idle.
bool CMainWnd::ControlsBusy() const {
  const CBrowser* page = Page();
  if (!page) return false;
  for (const auto& child : page->LoadedChildren()) {
    const auto* hosted = dynamic_cast<const CActiveXElement*>(child.get());
    if (hosted && hosted->Control() && hosted->Control()->property("Busy").toBool()) return true;
  }
  return false;
}

// Paints only the damaged region into a page-sized buffer and draws a dotted outline just inside
// the focused element. It copies only the part of the region that lies inside the buffer.
void CMainWnd::paintEvent(QPaintEvent* event) {
  CBrowser* page = Page();
  if (!page) return;
  int width = 0, height = 0;
  page->GetSize(width, height);
  QImage buffer(width, height, QImage::Format_RGB32);
  if (buffer.isNull()) return;
  {
    CPaintContext context(buffer, event->region());
    m_document.Paint(context);
    if (m_pKeyboardFocus) {
      CRect rect;
      m_pKeyboardFocus->GetRect(rect);
      context.Painter().setPen(QPen(Qt::black, 1, Qt::DotLine));
      context.Painter().drawRect(toQRect(rect).adjusted(0, 0, -1, -1));
    }
  }
  const QRect area = event->region().boundingRect() & buffer.rect();
  QPainter(this).drawImage(area.topLeft(), buffer, area);
}

bool CMainWnd::event(QEvent* event) {
  // Messages still on their way when the window closed go nowhere, as they
  // would to a destroyed window.
  const bool message = event->type() >= static_cast<QEvent::Type>(WindowMessage::ChangePage) &&
                       event->type() <= static_cast<QEvent::Type>(WindowMessage::PrevPage);
  const bool pageChange = message && event->type() != static_cast<QEvent::Type>(WindowMessage::Start) &&
                          event->type() != static_cast<QEvent::Type>(WindowMessage::AlreadyRunning);
  // Start and AlreadyRunning are posted without PostPageMessage, so only the other messages in the
  // range balance its count. The count drops even when a closed window drops the message.
  if (pageChange) --m_nPagesAskedFor;
  if (message && m_bClosed) return true;
  switch (static_cast<int>(event->type())) {
    case static_cast<int>(WindowMessage::Start):
      // A failed start closes through Fail and the window is never shown.
      if (!Start(g_strCommandArg)) {
        Fail(m_strFailure);
        return true;
      }
      show();
      update();
      return true;
    case static_cast<int>(WindowMessage::ChangePage):
      ChangePage(static_cast<CWindowEvent*>(event)->m_strParameters);
      return true;
    case static_cast<int>(WindowMessage::Reload):
      ChangePage(std::nullopt);
      return true;
    case static_cast<int>(WindowMessage::NextPage):
    case static_cast<int>(WindowMessage::PrevPage): {
      const bool next = event->type() == static_cast<QEvent::Type>(WindowMessage::NextPage);
      // When the navigator gives no entry to go to, the page stays as it is.
      if (const CDataFile* entry = next ? m_navigator.Next() : m_navigator.Prev()) ChangePage(entry->m_strEntryName);
      return true;
    }
    case static_cast<int>(WindowMessage::AlreadyRunning):
      AlreadyRunning();
      return true;
    case QEvent::KeyPress: {
      // Tab moves between the page's elements, not to other widgets.
      auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
        keyPressEvent(key);
        return true;
      }
      break;
    }
    default:
      break;
  }
  return QWidget::event(event);
}

// The navigator first decides whether this change may continue a chain of page changes, and only
// Follow goes on. A nullopt project reloads the current selection, as after a screen size change.
void CMainWnd::ChangePage(const std::optional<std::string>& project) {
  switch (m_navigator.FollowPageChange()) {
    case CProjectNavigator::Chain::Follow:
      break;
    case CProjectNavigator::Chain::StopWithNotice:
      messages::inform(QStringLiteral("The pages of this project keep changing to each other without end; "
                                      "the page \"%1\" stays.")
                           .arg(fromBytes(DataFile() ? DataFile()->m_strEntryName : m_navigator.ProjectPath())));
      return;
    case CProjectNavigator::Chain::Stop:
      return;
  }
  // A name that cannot be selected leaves the current page in place and only shows it again.
  if (project && !SelectProject(*project)) {
    show();
    update();
    return;
  }
  // A failed load ends the program: Fail shows the failure text and posts a close.
  if (!LoadProject(false)) {
    Fail(m_strFailure);
    return;
  }
  show();
  update();
}

void CMainWnd::Fail(const QString& reason) {
  if (!reason.isEmpty()) messages::inform(reason);
  emit failed(reason);
  PostClose();
}

// An app bar is not raised; the user is only told that it is already running.
void CMainWnd::AlreadyRunning() {
  if (m_bAppBar) {
    messages::informCaptioned(windowTitle(), windowTitle() + QStringLiteral(" is already running."),
                              messages::Icon::Information);
    return;
  }
  if (isMinimized()) showNormal();
  raise();
  activateWindow();
  setFocus();
}

void CMainWnd::InvalidateRect(const QRect& rect) { update(rect); }

void CMainWnd::SetWindowRegion(const QRegion& region) { setMask(region); }

QImage CMainWnd::GrabScreenUnderWindow() {
  QScreen* screen = QGuiApplication::primaryScreen();
  const QRect area = frameGeometry() & screenRect();
  if (!screen || area.isEmpty()) return {};
  return screen->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
}

void CMainWnd::ReceiveMessage(unsigned message, unsigned, int) {
  constexpr unsigned kClose = 0x0010;  // WM_CLOSE
  if (message == kClose) {
    PostClose();
    return;
  }
  // A page change names its project through an item in the sender's memory,
  // which means nothing here; it is dropped like one without an item.
  const auto type = static_cast<WindowMessage>(message - 0x0400 + QEvent::User);
  // From 0x0400 on, numbers map to WindowMessage by offset from QEvent::User, so 0x0400 becomes
  // QEvent::User and 0x0401 the next type. Lower numbers other than the close are ignored.
  if (message < 0x0400) return;
  if (type == WindowMessage::AlreadyRunning) QCoreApplication::postEvent(this, new CWindowEvent(type));
  else if (type == WindowMessage::Reload || type == WindowMessage::NextPage || type == WindowMessage::PrevPage)
    PostPageMessage(type);
}

// Queued, so the close runs only after the current call has returned to the event loop.
void CMainWnd::PostClose() { QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection); }

// Counted before posting; event() decrements the count as each message arrives.
void CMainWnd::PostPageMessage(WindowMessage message, std::string parameters) {
  ++m_nPagesAskedFor;
  QCoreApplication::postEvent(this, new CWindowEvent(message, std::move(parameters)));
}

void CMainWnd::PostChangePage(const std::string& project) { PostPageMessage(WindowMessage::ChangePage, project); }

void CMainWnd::PostNextPage() { PostPageMessage(WindowMessage::NextPage); }

void CMainWnd::PostPrevPage() { PostPageMessage(WindowMessage::PrevPage); }

void CMainWnd::Minimize() { showMinimized(); }

void CMainWnd::FireEvent(CElement* element, const char* event) {
  if (auto* scriptable = dynamic_cast<CScriptableObject*>(element)) scriptable->FireEvent(event);
}

void CMainWnd::InvalidateElement(const CElement* element) {
  if (!element) return;
  CRect rect;
  element->GetRect(rect);
  update(toQRect(rect));
}

// Cursor names other than "arrow" and "hand" leave the cursor unchanged.
void CMainWnd::SetCursorFor(const CElement* element) {
  if (!element || element->m_strCursor == "arrow") setCursor(Qt::ArrowCursor);
  else if (element->m_strCursor == "hand") setCursor(Qt::PointingHandCursor);
}

void CMainWnd::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !Page()) return;
  m_navigator.UserActed();
  const QPoint at = event->position().toPoint();
  CElement* hit = m_document.ElementAt({at.x(), at.y()});
  // Only one element holds the pressed flag: the previous one loses it before the new one gets it.
  if (m_pPressed) m_pPressed->m_bPressed = false;
  m_pPressed = hit;
  bool dragging = true;
  if (hit) {
    hit->m_bPressed = true;
    // A moveable element, or a press on no element, may start dragging the window.
    dragging = hit->m_bMouseMoveable;
    FireEvent(hit, "OnMouseDown");
  }
  // Scripts may have changed the page's keys; the page itself stays until the
  // next page change is handled.
  if (dragging && Page()->MouseMove()) {
    // The cursor's offset from the window position; mouseMoveEvent subtracts it from the global
    // cursor point to place the window.
    m_pressOffset = event->globalPosition().toPoint() - pos();
    setCursor(Qt::SizeAllCursor);
  } else {
    m_pressOffset.reset();
  }
  InvalidateElement(hit);
}

void CMainWnd::mouseMoveEvent(QMouseEvent* event) {
  if (!Page()) return;
  const QPoint at = event->position().toPoint();
  CElement* hit = m_document.ElementAt({at.x(), at.y()});
  SetCursorFor(hit);
  if (event->buttons() == Qt::LeftButton && Page()->MouseMove()) {
    setCursor(Qt::SizeAllCursor);
    if (m_pressOffset) {
      const QRect screen = screenRect();
      const QRect frame = frameGeometry();
      const QPoint target = event->globalPosition().toPoint() - *m_pressOffset;
      // Keeps the frame on the primary screen. With a screen from x 0 to 1919 and a 400-wide
      // frame, x is clamped to 0..1520; a frame wider than the screen pins to the left edge.
      move(std::clamp(target.x(), screen.left(), std::max(screen.left(), screen.right() + 1 - frame.width())),
           std::clamp(target.y(), screen.top(), std::max(screen.top(), screen.bottom() + 1 - frame.height())));
    } else {
      // The button is held, but the press did not start a drag, so the arrow cursor returns.
      setCursor(Qt::ArrowCursor);
    }
  }
  // Hover events fire only when the element under the cursor changes, with OnMouseOut to the old
  // element before OnMouseIn to the new one.
  if (hit == m_pHover) return;
  if (CElement* previous = m_pHover) {
    FireEvent(previous, "OnMouseOut");
    InvalidateElement(previous);
  }
  m_pHover = hit;
  if (hit) {
    if (hit->m_strCursor == "hand") setCursor(Qt::PointingHandCursor);
    FireEvent(hit, "OnMouseIn");
    InvalidateElement(hit);
  }
  // Leaving the pressed element cancels its click.
  if (hit != m_pPressed && m_pPressed) {
    m_pPressed->m_bPressed = false;
    m_pPressed = nullptr;
  }
}

void CMainWnd::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !Page()) return;
  m_navigator.UserActed();
  const QPoint at = event->position().toPoint();
  CElement* hit = m_document.ElementAt({at.x(), at.y()});
  // OnMouseUp fires only when the release is over the element the press started on and the cursor
  // never left it in between.
  if (hit && hit == m_pPressed) {
    FireEvent(hit, "OnMouseUp");
    InvalidateElement(hit);
  }
  m_pressOffset.reset();
  // After a drag moved the window, a backdrop recaptures what now lies under it; RecaptureBackdrop
  // does nothing for other window types.
  if (m_bWindowMoved) {
    m_bWindowMoved = false;
    RecaptureBackdrop();
  }
  if (m_pPressed) {
    m_pPressed->m_bPressed = false;
    m_pPressed = nullptr;
  }
}

// Built on first request and cached until ForgetAccessibleElements, which removes each registered
// interface again by its id.
const std::vector<CElementAccessible*>& CMainWnd::AccessibleElements() const {
  if (m_accessibleElements.empty() && Page()) {
    for (const auto& element : Page()->LoadedChildren()) {
      auto* accessible = new CElementAccessible(const_cast<CMainWnd*>(this), element.get());
      QAccessible::registerAccessibleInterface(accessible);
      m_accessibleElements.push_back(accessible);
    }
  }
  return m_accessibleElements;
}

void CMainWnd::ForgetAccessibleElements() {
  if (m_accessibleElements.empty()) return;
  for (CElementAccessible* accessible : m_accessibleElements)
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(accessible));
  m_accessibleElements.clear();
  // An active accessibility client is told the children were reordered, so it drops its view of
  // the old elements.
  if (QAccessible::isActive()) {
    QAccessibleEvent event(this, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&event);
  }
}

// Keyboard activation fires down then up directly on the element, without hit testing or setting
// the pressed flag.
void CMainWnd::Click(CElement* element) {
  m_navigator.UserActed();
  FireEvent(element, "OnMouseDown");
  FireEvent(element, "OnMouseUp");
  InvalidateElement(element);
}

void CMainWnd::keyPressEvent(QKeyEvent* event) {
  const CBrowser* page = Page();
  if (!page) return;
  // Elements with scripts are what a click can reach; the keyboard reaches
  // the same ones in page order, and the hosted controls.
  std::vector<CElement*> reachable;
  for (const auto& child : page->LoadedChildren()) {
    const auto* scriptable = dynamic_cast<const CScriptableObject*>(child.get());
    const auto* hosted = dynamic_cast<const CActiveXElement*>(child.get());
    if ((scriptable && !scriptable->Scripts().empty()) || (hosted && hosted->Control()))
      reachable.push_back(child.get());
  }
  switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
      if (reachable.empty()) return;
      // When the focus is not in the list, Tab starts at the first element and Backtab at the
      // last. With three reachable and the focus at index 0, Backtab gives (0 + 3 - 1) % 3 = 2.
      const auto it = std::find(reachable.begin(), reachable.end(), m_pKeyboardFocus);
      const bool forward = event->key() == Qt::Key_Tab;
      size_t index = 0;
      if (it != reachable.end()) {
        const size_t current = static_cast<size_t>(it - reachable.begin());
        index = forward ? (current + 1) % reachable.size() : (current + reachable.size() - 1) % reachable.size();
      } else if (!forward) {
        index = reachable.size() - 1;
      }
      InvalidateElement(m_pKeyboardFocus);
      m_pKeyboardFocus = reachable[index];
      InvalidateElement(m_pKeyboardFocus);
      // A control takes the keys itself; it hands the focus back by its own Tab.
      if (const auto* hosted = dynamic_cast<const CActiveXElement*>(m_pKeyboardFocus); hosted && hosted->Control())
        hosted->Control()->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
      return;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      if (m_pKeyboardFocus) Click(m_pKeyboardFocus);
      return;
    default:
      QWidget::keyPressEvent(event);
  }
}

// Marks the move for the recapture in mouseReleaseEvent; an app bar also reports the move and the
// new position to its helper.
void CMainWnd::moveEvent(QMoveEvent* event) {
  m_bWindowMoved = true;
  QWidget::moveEvent(event);
  if (!m_bAppBar) return;
  m_appBar.OnMove();
  m_appBar.OnWindowPosChanged();
}

// Only an app bar resizes the page along with the window; other windows have their page sized in
// LoadProject.
void CMainWnd::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (!m_bAppBar) return;
  m_appBar.OnSize();
  if (CBrowser* page = Page(); page && !size().isEmpty()) page->SetSize(width(), height());
}

void CMainWnd::enterEvent(QEnterEvent* event) {
  // The mouse touching a collapsed bar slides it out.
  if (m_bAppBar) m_appBar.OnHitTest();
  QWidget::enterEvent(event);
}

void CMainWnd::changeEvent(QEvent* event) {
  // A backdrop shows what is under it: focus changes may have changed that.
  if (event->type() == QEvent::ActivationChange && m_windowType == WindowType::ScreenBackdrop) RecaptureBackdrop();
  QWidget::changeEvent(event);
}

void CMainWnd::RecaptureBackdrop() {
  CBrowser* page = Page();
  if (m_windowType != WindowType::ScreenBackdrop || !page || m_bRecapturing) return;
  // Hiding and showing changes the focus again: those changes need no new capture.
  if (m_lastRecapture.isValid() && m_lastRecapture.elapsed() < 500) return;
  // The flag stops reentry, since processEvents and show can bring activation changes that call
  // back into this method.
  m_bRecapturing = true;
  const bool visible = isVisible();
  // The window is hidden and pending events are handled before the page reloads its background.
  hide();
  QCoreApplication::processEvents();
  page->LoadBackground();
  page->StopAnimations();
  if (visible) show();
  update();
  m_lastRecapture.start();
  m_bRecapturing = false;
}

// Accepted every time, but cleanup runs once; m_bClosed also makes event() drop page messages
// still queued.
void CMainWnd::closeEvent(QCloseEvent* event) {
  event->accept();
  if (m_bClosed) return;
  m_bClosed = true;
  if (m_bAppBar) m_appBar.Unregister();
  ForgetAccessibleElements();
  m_document.Clear();
  m_pPressed = m_pHover = m_pKeyboardFocus = nullptr;
  m_pInstance.reset();
  emit closed();
}

}  // namespace autorun
