#pragma once
// The single-document template of the label program: it creates the main
// frame, the stack document and the view together, runs the windowed part of
// start-up and exit, and handles the commands of the application object
// (new, open, save, recent files, about, exit).

#include <QStringList>
#include <memory>

namespace label {

class CMainFrame;
class CSessionEnd;
class CTavikSorviaApp;
class CTavikSorviaDoc;
class CTavikSorviaView;

class CSingleDocTemplate {
 public:
  // The application must have run its start-up without windows.
  explicit CSingleDocTemplate(CTavikSorviaApp& app);
  ~CSingleDocTemplate();
  CSingleDocTemplate(const CSingleDocTemplate&) = delete;
  CSingleDocTemplate& operator=(const CSingleDocTemplate&) = delete;

  // Start-up with the window: the stack named on the command line (or a new
  // one), the window shown at its saved rectangle, then, when none was named,
  // the "LRU" stack.
  void InitInstance(const QString& stackPath);
  // Exit: the window rectangle, then the application's exit values.
  void ExitInstance();

  // The program's own window: the stacks it opens are locked against other
  // programs, and unsaved changes survive the end of the session (SIGTERM,
  // SIGHUP: the program then ends at once) and crashes in recovery copies
  // in `recoveryFolder`, offered by the next InitInstance.
  void GuardStacks(const QString& recoveryFolder);
  // The session ended (also before the event loop ran: then it must not start).
  bool SessionEnded() const;

  CMainFrame* Frame() const { return m_pFrame; }
  CTavikSorviaDoc* Document() const { return m_pDoc.get(); }
  CTavikSorviaView* View() const { return m_pView; }

  // Commands of the application.
  void OnFileNew();
  void OnFileOpen();
  bool OpenDocumentFile(const QString& path);
  bool OnFileSave();
  bool OnFileSaveAs();

 private:
  void connectCommands();
  // "Rückgängig" and "Wiederholen" follow the document's undo stack.
  void connectUndo();
  void showTitle();
  // A stack came in: a file joins the recent-file list; the title follows.
  void documentOpened();
  void addRecentFile(const QString& path);

  CTavikSorviaApp& m_App;
  std::unique_ptr<CTavikSorviaDoc> m_pDoc;
  CMainFrame* m_pFrame;
  CTavikSorviaView* m_pView;
  std::unique_ptr<CSessionEnd> m_pSessionEnd;
};

}  // namespace label
