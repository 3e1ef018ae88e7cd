#pragma once
// The label program's main window: menus, accelerators, the two toolbars,
// the status bar with its panes and the two property bars at the right edge.
// Commands are QActions keyed by their command identifier; whoever handles a
// command connects to it with onCommand(), and a command nobody handles stays
// disabled.

#include <QFontDatabase>
#include <QMainWindow>
#include <functional>
#include <map>

class QLabel;
class QMenu;
class QToolBar;

namespace label {

class CTextBar;
class CSymbolBar;

// Font names offered by the text bar and the field dialogs, in enumeration order.
extern QStringList g_Schriftarten;

// One installed font family as the font list sees it.
struct CFontFace {
  QString family;
  bool scalable = true;
  QList<QFontDatabase::WritingSystem> writingSystems;
};

// The installed font families.
QList<CFontFace> installedFontFaces();

// The font-list names of the given faces: each scalable face once under its
// Western (Latin) script, and symbol faces as the face name plus " Symbol".
QStringList fontListNames(const QList<CFontFace>& faces);

class CMainFrame : public QMainWindow {
  Q_OBJECT
 public:
  // odbc: the setting "ODBC"; symbolNames: the keys of the symbol table.
  CMainFrame(bool odbc, const QStringList& symbolNames, QWidget* parent = nullptr);

  QAction* action(int id) const;
  // Connects a handler to a command and enables it.
  void onCommand(int id, std::function<void()> handler);

  CTextBar* textBar() const { return m_pTextBar; }
  CSymbolBar* symbolBar() const { return m_pSymbolBar; }
  QToolBar* fileToolBar() const { return m_wndToolBar; }
  QToolBar* labelToolBar() const { return m_wndToolBar2; }

  // The status-bar panes the view fills (PaneId): the mouse position, the
  // template and paper format, the current label's number.
  void setPaneText(int paneId, const QString& text);
  QString paneText(int paneId) const;
  // The message pane: command prompts, or "Bereit".
  QString messageText() const;

  // "<stack title> - Tavik Sorvia" with the modified mark; an untitled stack
  // is "Unbenannt".
  void setDocumentTitle(const QString& title);

  // The recent-file entries 57616 to 57619 of the "Datei" menu.
  void setRecentFiles(const QStringList& paths);
  QStringList recentFiles() const { return m_RecentFiles; }
  // Called with the chosen path when a recent-file entry is picked.
  std::function<void(const QString&)> onOpenRecent;
  // Asked before the window closes (the save question); closing stops on false.
  std::function<bool()> canClose;

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void createMenus();
  QToolBar* createToolBar(const QString& name, const QString& title, const std::vector<int>& buttons);
  void createStatusBar();
  // Panes keep their texts whole: a window too narrow for all of them drops
  // the lock indicators, and the prompts' pane gives way.
  void FitStatusPanes();
  QAction* addCommand(int id, const QString& text = QString(), const QList<QKeySequence>& keys = {});

  QStatusBar* m_wndStatusBar = nullptr;
  CTextBar* m_pTextBar = nullptr;
  CSymbolBar* m_pSymbolBar = nullptr;
  QToolBar* m_wndToolBar = nullptr;
  QToolBar* m_wndToolBar2 = nullptr;

  std::map<int, QAction*> m_Commands;
  std::map<int, QLabel*> m_Panes;
  QLabel* m_pMessagePane = nullptr;
  std::vector<QLabel*> m_LockPanes;
  QMenu* m_pFileMenu = nullptr;
  QAction* m_pRecentPlace = nullptr;
  QList<QAction*> m_RecentActions;
  QStringList m_RecentFiles;
};

}  // namespace label
