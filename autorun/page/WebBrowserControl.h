#pragma once
// The web browser control: a Qt WebEngine view with the members that scripts
// of projects written for the original platform's browser control use, and
// window.external for the pages it shows.

#include <QString>
#include <QStringList>
#include <QWidget>

class QWebChannel;
class QWebEngineView;

namespace autorun {

class CExternalObject;
class CScriptContext;

class CWebBrowserControl : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString LocationURL READ LocationURL)
  Q_PROPERTY(QString LocationName READ LocationName)
  Q_PROPERTY(bool Busy READ Busy)

 public:
  // Relative file names are the project's, and pages reach its scripts,
  // through the context (none: files from the current folder, no scripts).
  explicit CWebBrowserControl(QWidget* parent = nullptr, CScriptContext* context = nullptr);
  ~CWebBrowserControl() override;

  QString LocationURL() const;
  QString LocationName() const;
  bool Busy() const { return m_bBusy; }
  QWebEngineView* View() const { return m_pView; }

  // The page's bridge to window.external: injected at document creation, it
  // queues calls made before the web channel is ready. Pages of other sites
  // than the origins (scheme, host and port) and local files get the error
  // "Permission denied" thrown at them.
  static QString BridgeScript(const QStringList& origins);

  // Local files, and pages of the sites the project itself opened, reach
  // window.external; a site the user or a page went on to does not.
  bool PageMayCallExternal() const;

 public slots:
  // An address, or a file name relative to the project.
  void Navigate(const QString& URL);
  void GoBack();
  void GoForward();
  void Refresh();
  void Stop();

 signals:
  void BeforeNavigate2(QObject* pDisp, const QString& URL, int Flags, const QString& TargetFrameName,
                       const QString& PostData, const QString& Headers, bool Cancel);
  void NavigateComplete2(QObject* pDisp, const QString& URL);
  void DocumentComplete(QObject* pDisp, const QString& URL);
  void TitleChange(const QString& Text);
  void StatusTextChange(const QString& Text);
  void ProgressChange(int Progress, int ProgressMax);

 private:
  friend class CBrowserPage;
  // The bridge of the next pages knows the origins the project opened.
  void UpdateBridge();
  QWebEngineView* m_pView;
  QWebChannel* m_pChannel;
  CScriptContext* const m_pContext;
  CExternalObject* m_pExternal;
  bool m_bBusy = false;
  QStringList m_Origins;          // scheme, host and port of the sites the project opened
  bool m_bProjectLoad = false;    // a load the project started, whose redirects it also opens
};

}  // namespace autorun
