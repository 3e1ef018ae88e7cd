/*
 * Wraps a web engine view in a widget that scripts drive by name, relays the page's load, title,
 * link and progress events as the control's signals, and gives the pages a window.external object.
 * Navigate resolves project file names to local files and records the origin of each remote
 * address it opens. While a load the project started is running, CBrowserPage also records the
 * origins of main-frame redirects. Every recorded origin rebuilds the injected bridge script, so
 * the next documents carry the new list. The bridge reaches the CExternalObject over the web
 * channel under the name "autorunExternal", and that object asks PageMayCallExternal at call time.
 */
#include "WebBrowserControl.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QVBoxLayout>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

#include "Cp1252.h"
#include "ExternalObject.h"
#include "ProjectPath.h"
#include "ScriptContext.h"

namespace autorun {

namespace {

QString originOf(const QUrl& url) {
  return url.adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
}

QUrl addressOf(const QString& text, const CScriptContext* context) {
  // Anything with a scheme is an address; the rest names a file of the project.
  const QUrl url(text);
  if (url.isValid() && url.scheme().size() > 1) return url;
  // The name is turned into the project's single-byte text before the folders resolve it. Without
  // a context the name is used as written.
  const std::string name = cp1252::fromUtf16(text.toStdU16String());
  const std::string path = context ? context->Folders().Resolve(name) : name;
  return QUrl::fromLocalFile(QString::fromStdString(projectpath::nativeName(path)));
}

}  // namespace

// Tells the control before each navigation, as the original's BeforeNavigate2.
class CBrowserPage : public QWebEnginePage {
 public:
  // The page is a child of the control, so it is destroyed along with it.
  CBrowserPage(CWebBrowserControl& control) : QWebEnginePage(&control), m_control(control) {}

 protected:
  // Every navigation is let through; the Cancel passed to BeforeNavigate2 is always false and
  // cannot stop it. Redirects count only in the main frame and only until loadFinished clears
  // m_bProjectLoad.
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
    if (isMainFrame && type == NavigationTypeRedirect && m_control.m_bProjectLoad) {
      m_control.m_Origins << originOf(url);
      m_control.UpdateBridge();
    }
    // Sub-frame navigations carry the target frame name "_frame"; main-frame ones carry an empty
    // name.
    emit m_control.BeforeNavigate2(&m_control, url.toString(), 0, isMainFrame ? QString() : QStringLiteral("_frame"),
                                   QString(), QString(), false);
    return true;
  }

 private:
  CWebBrowserControl& m_control;
};

QString CWebBrowserControl::BridgeScript(const QStringList& origins) {
  QFile channel(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
  QString script = channel.open(QIODevice::ReadOnly) ? QString::fromUtf8(channel.readAll()) : QString();
  // Pages call window.external.ExecuteScript("name") and window.external.close()
  // as they did in the original browser: the members answer at once, the
  // calls travel over the channel, those made before it is up wait in a queue.
  script +=
      QStringLiteral(R"JS(
(function () {
  var queue = [], target = null, origins = ORIGINS;
  function send(name, args) {
    if (target) target.invoke(name, args); else queue.push([name, args]);
  }
  function typeMismatch() {
    var e = new Error("Type mismatch"); e.number = -2146828275; return e;
  }
  // A page the project did not open is refused; the program hears of the
  // refused call all the same, to report it.
  function refuse(name) {
    send(name, []);
    var e = new Error("Permission denied"); e.number = -2146828218; return e;
  }
  function mayCall() { return location.protocol === "file:" || origins.indexOf(location.origin) >= 0; }
  var external = {
    ExecuteScript: function (name) {
      if (!mayCall()) throw refuse("ExecuteScript");
      if (arguments.length === 0 || name === null || name === undefined) return;
      if (typeof name !== "string") throw typeMismatch();
      send("ExecuteScript", [name]);
    },
    close: function () {
      if (!mayCall()) throw refuse("close");
      send("close", []);
    }
  };
  external.executeScript = external.executescript = external.ExecuteScript;
  external.Close = external.close;
  try { Object.defineProperty(window, "external", { value: external, configurable: true }); }
  catch (e) { window.external = external; }
  function start() {
    if (!(window.qt && qt.webChannelTransport)) { setTimeout(start, 0); return; }
    new QWebChannel(qt.webChannelTransport, function (channel) {
      target = channel.objects.autorunExternal;
      while (queue.length) { var call = queue.shift(); target.invoke(call[0], call[1]); }
    });
  }
  start();
})();
)JS")
          .replace(QStringLiteral("ORIGINS"),
                   QString::fromUtf8(
                       QJsonDocument(QJsonArray::fromStringList(origins)).toJson(QJsonDocument::Compact)));
  return script;
}

// The external object gets two callbacks instead of values, so each call it receives is judged
// against the page shown at that moment.
CWebBrowserControl::CWebBrowserControl(QWidget* parent, CScriptContext* context)
    : QWidget(parent),
      m_pView(new QWebEngineView(this)),
      m_pChannel(new QWebChannel(this)),
      m_pContext(context),
      m_pExternal(new CExternalObject(
          context, [this] { return PageMayCallExternal(); }, [this] { return LocationURL(); }, this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_pView);
  setFocusProxy(m_pView);
  // The page must be set on the view before UpdateBridge, because UpdateBridge adds its script to
  // m_pView->page().
  auto* page = new CBrowserPage(*this);
  m_pView->setPage(page);
  m_pChannel->registerObject(QStringLiteral("autorunExternal"), m_pExternal);
  page->setWebChannel(m_pChannel);
  UpdateBridge();

  connect(page, &QWebEnginePage::loadStarted, this, [this] {
    m_bBusy = true;
    // Each new load tells the external object that a new page has begun.
    m_pExternal->NewPage();
  });
  connect(page, &QWebEnginePage::urlChanged, this,
          [this](const QUrl& url) { emit NavigateComplete2(this, url.toString()); });
  // Cleared whether or not the load succeeded, so redirects after this are not recorded as the
  // project's own.
  connect(page, &QWebEnginePage::loadFinished, this, [this](bool) {
    m_bBusy = false;
    m_bProjectLoad = false;
    emit DocumentComplete(this, LocationURL());
  });
  connect(page, &QWebEnginePage::titleChanged, this, [this](const QString& title) { emit TitleChange(title); });
  connect(page, &QWebEnginePage::linkHovered, this, [this](const QString& link) { emit StatusTextChange(link); });
  // Progress is already a percentage, so the maximum is always 100.
  connect(page, &QWebEnginePage::loadProgress, this, [this](int progress) { emit ProgressChange(progress, 100); });
}

CWebBrowserControl::~CWebBrowserControl() = default;

QString CWebBrowserControl::LocationURL() const { return m_pView->url().toString(); }

QString CWebBrowserControl::LocationName() const {
  const QString title = m_pView->title();
  return title.isEmpty() ? LocationURL() : title;
}

// A remote origin is added before loading, so the first document already gets a bridge that lists
// it. Local files need no entry, because file: pages may always call. Opening the same site twice
// appends its origin again; the lists are only ever searched.
void CWebBrowserControl::Navigate(const QString& URL) {
  const QUrl url = addressOf(URL, m_pContext);
  if (!url.isLocalFile()) {
    m_Origins << originOf(url);
    UpdateBridge();
  }
  // Set before setUrl, so that redirects of this very load are recorded.
  m_bProjectLoad = true;
  // Busy from the moment it is asked, until the page has loaded.
  m_bBusy = true;
  m_pView->setUrl(url);
}

// The earlier script is removed by name so that only one bridge is injected. Documents that
// already exist keep the list they were created with.
void CWebBrowserControl::UpdateBridge() {
  QWebEngineScriptCollection& scripts = m_pView->page()->scripts();
  for (const QWebEngineScript& old : scripts.find(QStringLiteral("autorun-external"))) scripts.remove(old);
  QWebEngineScript bridge;
  bridge.setName(QStringLiteral("autorun-external"));
  bridge.setSourceCode(BridgeScript(m_Origins));
  // Injected at document creation in the main world, so window.external exists before the page's
  // own scripts run and those scripts can see it. Sub-frames get no bridge.
  bridge.setInjectionPoint(QWebEngineScript::DocumentCreation);
  bridge.setWorldId(QWebEngineScript::MainWorld);
  bridge.setRunsOnSubFrames(false);
  scripts.insert(bridge);
}

// The same rule that mayCall applies in the page, checked again on the program's side against the
// view's current address.
bool CWebBrowserControl::PageMayCallExternal() const {
  const QUrl url = m_pView->url();
  return url.isLocalFile() || m_Origins.contains(originOf(url));
}

void CWebBrowserControl::GoBack() { m_pView->back(); }

void CWebBrowserControl::GoForward() { m_pView->forward(); }

// A reload does not set m_bProjectLoad, so redirects during it add no origins.
void CWebBrowserControl::Refresh() { m_pView->reload(); }

void CWebBrowserControl::Stop() { m_pView->stop(); }

}  // namespace autorun
