#pragma once
// The single-document template of the label program: it creates the main
// frame, the stack document and the view together, runs the windowed part of
// start-up and exit, and handles the commands of the application object
// (new, open, save, recent files, about, exit).

#include <QStringList>
#include <memory>

namespace label {

class CMainFrame;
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
  // The shell's print request: opens the stack without showing the window
  // and prints it ("Drucken"); false when it could not be opened or printed.
  bool PrintDocumentFile(const QString& stackPath);
  // Exit: the window rectangle, then the application's exit values.
  void ExitInstance();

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
  void showTitle();
  // A stack came in: a file joins the recent-file list; the title follows.
  void documentOpened();
  void addRecentFile(const QString& path);

  CTavikSorviaApp& m_App;
  std::unique_ptr<CTavikSorviaDoc> m_pDoc;
  CMainFrame* m_pFrame;
  CTavikSorviaView* m_pView;
};

}  // namespace label
