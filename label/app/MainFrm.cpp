/*
 * Builds the main window's commands, menus, toolbars, status panes and property bars, and derives
 * the font list the text bar offers. Every command is a QAction stored under its id by addCommand
 * and stays disabled until onCommand connects a handler; the toolbars reuse the same actions, so
 * createMenus must run before createToolBar. The status bar has panes filled by id through
 * setPaneText, a message pane fed by status-tip events, and three lock indicators that
 * FitStatusPanes hides when the width runs short. setRecentFiles rebuilds the recent-file entries
 * as new actions each time and reports a pick through onOpenRecent.
 */
#include "MainFrm.h"

#include <QAction>
#include <QFontInfo>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QSizeGrip>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

#include "Artwork.h"
#include "Commands.h"
#include "PropertyBars.h"

namespace label {

// Filled when a frame is constructed; empty before that.
QStringList g_Schriftarten;

// Starts from every family the font database lists, then adds desktop names that are not installed
// but that the font configuration resolves to some other face.
QList<CFontFace> installedFontFaces() {
  QList<CFontFace> faces;
  const QStringList families = QFontDatabase::families();
  for (const QString& family : families)
    faces.append({family, QFontDatabase::isScalable(family), QFontDatabase::writingSystems(family)});
  // Stacks name the faces of the office desktop; the font configuration draws
  // them with metric-compatible faces, so they are offered by their names.
  const QString fallback = QFontInfo(QFont(QStringLiteral("Keine Schrift dieses Namens"))).family();
  for (const char* name : {"Arial", "Times New Roman", "Courier New"}) {
    const QString alias = QString::fromLatin1(name);
    const QString drawnWith = QFontInfo(QFont(alias)).family();
    if (!families.contains(alias) && drawnWith != fallback)
      faces.append({alias, true, QFontDatabase::writingSystems(drawnWith)});
  }
  return faces;
}

// Example: "Helvetica [Adobe]" and "Helvetica [URW]", both Latin, give a single "Helvetica"; a
// face that supports the Symbol writing system also adds "<name> Symbol"; a face with neither
// Latin nor Symbol adds nothing.
QStringList fontListNames(const QList<CFontFace>& faces) {
  QStringList names;
  for (const CFontFace& face : faces) {
    // Raster fonts do not scale to the label, and '@' faces are vertical variants.
    if (!face.scalable || face.family.startsWith('@')) continue;
    // A family that several foundries make is listed as "Name [foundry]": once, by its name.
    QString family = face.family;
    // The check is `> 0`, not `>= 0`, so a name that begins with " [" stays whole instead of being
    // cut to nothing.
    if (const qsizetype foundry = family.indexOf(QLatin1String(" [")); foundry > 0) family.truncate(foundry);
    if (face.writingSystems.contains(QFontDatabase::Latin) && !names.contains(family)) names << family;
    const QString symbol = family + QStringLiteral(" Symbol");
    if (face.writingSystems.contains(QFontDatabase::Symbol) && !names.contains(symbol)) names << symbol;
  }
  return names;
}

CMainFrame::CMainFrame(bool odbc, const QStringList& symbolNames, QWidget* parent) : QMainWindow(parent) {
  setDocumentTitle(QString());
  // Menus come first because createToolBar looks up the actions by id.
  createMenus();
  createStatusBar();

  m_wndToolBar = createToolBar(QStringLiteral("file"), QStringLiteral("Datei"),
                               {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, 0, ID_FILE_PRINT, 0, ID_EDIT_UNDO, ID_EDIT_REDO});
  m_wndToolBar2 = createToolBar(QStringLiteral("label"), QStringLiteral("Etikette"),
                                {ID_ETIKETTE_ERSTE, ID_ETIKETTE_ZURUECK, ID_ETIKETTE_WEITER, ID_ETIKETTE_LETZTE, 0,
                                 ID_SUCHEN, ID_ETIKETTE_AUSSCHNEIDEN, ID_ETIKETTE_EINFUEGEN, ID_ETIKETTE_KOPIEREN});

  // The symbol bar starts hidden and the text bar shown; each gets the database button only when
  // odbc is set.
  m_pSymbolBar = new CSymbolBar(this);
  m_pSymbolBar->showDatabaseButton(odbc);
  m_pSymbolBar->setSymbolNames(symbolNames);
  addDockWidget(Qt::RightDockWidgetArea, m_pSymbolBar);
  m_pSymbolBar->hide();
  m_pTextBar = new CTextBar(this);
  m_pTextBar->showDatabaseButton(odbc);
  addDockWidget(Qt::RightDockWidgetArea, m_pTextBar);

  // Built here from the installed fonts and shared with the field dialogs through g_Schriftarten.
  g_Schriftarten = fontListNames(installedFontFaces());
  m_pTextBar->setFontNames(g_Schriftarten);
}

// The status tip shows the command's prompt; adding the action to the window makes its keys work
// even for commands without a menu item; a second registration under the same id replaces the
// stored action.
QAction* CMainFrame::addCommand(int id, const QString& text, const QList<QKeySequence>& keys) {
  auto* action = new QAction(text, this);
  action->setStatusTip(commandPrompt(id));
  if (!keys.isEmpty()) {
    // The menu shows the first key in the platform's words ("Strg+N").
    action->setShortcuts(keys);
    // Accelerators of the frame work whatever child has the focus.
    action->setShortcutContext(Qt::WindowShortcut);
  }
  action->setEnabled(false);
  if (QIcon icon = toolbarIcon(id); !icon.isNull()) action->setIcon(icon);
  addAction(action);
  m_Commands[id] = action;
  return action;
}

// Returns nullptr for an id that was never registered.
QAction* CMainFrame::action(int id) const {
  auto it = m_Commands.find(id);
  return it == m_Commands.end() ? nullptr : it->second;
}

void CMainFrame::onCommand(int id, std::function<void()> handler) {
  // This command has no QAction: its handler goes to the database buttons of both property bars,
  // which are enabled.
  if (id == ID_DB_VERBINDEN) {
    // The command of the database button on both bars.
    for (CPropertyBar* bar : {static_cast<CPropertyBar*>(m_pTextBar), static_cast<CPropertyBar*>(m_pSymbolBar)}) {
      connect(bar->datenbankButton(), &QPushButton::clicked, this, [handler] { handler(); });
      bar->datenbankButton()->setEnabled(true);
    }
    return;
  }
  QAction* a = action(id);
  // An unregistered id drops the handler silently and enables nothing.
  if (!a) return;
  // The handler is copied into the lambda; each call adds one more connection.
  connect(a, &QAction::triggered, this, [handler] { handler(); });
  a->setEnabled(true);
}

void CMainFrame::createMenus() {
  // The button that shows the menus a narrow window has no room for.
  if (auto* more = menuBar()->findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button")))
    more->setAccessibleName(QStringLiteral("Weitere Menüs"));
  QMenu* datei = menuBar()->addMenu(QStringLiteral("&Datei"));
  m_pFileMenu = datei;
  datei->addAction(addCommand(ID_FILE_NEW, QStringLiteral("&Neu"), {QKeySequence(Qt::CTRL | Qt::Key_N)}));
  datei->addAction(addCommand(ID_FILE_OPEN, QStringLiteral("&Laden"), {QKeySequence(Qt::CTRL | Qt::Key_L)}));
  datei->addAction(addCommand(ID_IMPORT, QStringLiteral("Alte Stapel importieren")));
  // Ctrl+P saves, as the program always did; Ctrl+S as everywhere else.
  datei->addAction(addCommand(ID_FILE_SAVE, QStringLiteral("S&peichern"),
                              {QKeySequence(Qt::CTRL | Qt::Key_P), QKeySequence(Qt::CTRL | Qt::Key_S)}));
  datei->addAction(addCommand(ID_FILE_SAVE_AS, QStringLiteral("Speichern &unter...")));
  datei->addAction(addCommand(ID_FILE_PRINT, QStringLiteral("&Drucken..."), {QKeySequence(Qt::CTRL | Qt::Key_D)}));
  datei->addAction(addCommand(ID_FILE_PRINT_PREVIEW, QStringLiteral("Druck&vorschau")));
  datei->addSeparator();
  // Placeholder that marks where recent entries are inserted; it is shown only while the list is
  // empty and, having no handler, stays disabled.
  m_pRecentPlace = addCommand(ID_FILE_MRU_FILE1, QStringLiteral("Letzte Datei"));
  datei->addAction(m_pRecentPlace);
  datei->addSeparator();
  datei->addAction(addCommand(ID_APP_EXIT, QStringLiteral("&Beenden"), {QKeySequence(Qt::CTRL | Qt::Key_Q)}));

  // Inside a field these keys undo the typing there; the field's text is one step once it is left.
  QMenu* bearbeiten = menuBar()->addMenu(QStringLiteral("&Bearbeiten"));
  bearbeiten->addAction(addCommand(ID_EDIT_UNDO, QStringLiteral("&Rückgängig"), {QKeySequence(Qt::CTRL | Qt::Key_Z)}));
  bearbeiten->addAction(addCommand(ID_EDIT_REDO, QStringLiteral("&Wiederholen"),
                                   {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}));

  QMenu* format = menuBar()->addMenu(QStringLiteral("&Papierformat"));
  format->addAction(addCommand(ID_FORMAT_AUSWAEHLEN, QString::fromUtf8("Auswählen")));
  format->addAction(addCommand(ID_FORMAT_ANZEIGEN, QStringLiteral("Anzeigen")));
  format->addAction(addCommand(ID_FORMAT_BEARBEITEN, QStringLiteral("Bearbeiten")));
  format->addAction(addCommand(ID_FORMAT_AUS_KATALOG, QStringLiteral("Aus Katalog...")));

  QMenu* vorlage = menuBar()->addMenu(QStringLiteral("&Vorlage"));
  vorlage->addAction(addCommand(ID_VORLAGE_AUSWAEHLEN, QString::fromUtf8("Auswählen")));
  vorlage->addAction(addCommand(ID_VORLAGE_ANZEIGEN, QStringLiteral("Anzeigen")));
  vorlage->addAction(addCommand(ID_VORLAGE_BEARBEITEN, QStringLiteral("Bearbeiten")));

  // A command on the menu bar itself.
  menuBar()->addAction(addCommand(ID_EINSTELLUNGEN, QStringLiteral("&Einstellungen")));

  QMenu* ansicht = menuBar()->addMenu(QStringLiteral("&Ansicht"));
  // The view toggles enable themselves, since no handler is connected to them; toggling shows or
  // hides the bar directly.
  QAction* toolBarToggle = addCommand(ID_VIEW_TOOLBAR, QStringLiteral("&Symbolleiste"));
  toolBarToggle->setCheckable(true);
  toolBarToggle->setChecked(true);
  toolBarToggle->setEnabled(true);
  connect(toolBarToggle, &QAction::toggled, this, [this](bool on) { m_wndToolBar->setVisible(on); });
  ansicht->addAction(toolBarToggle);
  QAction* statusToggle = addCommand(ID_VIEW_STATUS_BAR, QStringLiteral("S&tatusleiste"));
  statusToggle->setCheckable(true);
  statusToggle->setChecked(true);
  statusToggle->setEnabled(true);
  connect(statusToggle, &QAction::toggled, this, [this](bool on) { m_wndStatusBar->setVisible(on); });
  ansicht->addAction(statusToggle);

  QMenu* hilfe = menuBar()->addMenu(QStringLiteral("&?"));
  hilfe->addAction(addCommand(ID_HELP_FINDER, QStringLiteral("&Hilfethemen"), {QKeySequence(Qt::Key_F1)}));
  hilfe->addSeparator();
  hilfe->addAction(addCommand(ID_APP_ABOUT, QString::fromUtf8("Inf&o über Tavik Sorvia...")));

  // Commands without a menu item: keys and toolbar buttons only.
  addCommand(ID_ETIKETTE_ERSTE, QString::fromUtf8("Erste Etikette"), {QKeySequence(Qt::Key_Home)});
  addCommand(ID_ETIKETTE_ZURUECK, QString::fromUtf8("Etikette zurück"), {QKeySequence(Qt::Key_PageUp)});
  addCommand(ID_ETIKETTE_WEITER, QStringLiteral("Etikette weiter"), {QKeySequence(Qt::Key_PageDown)});
  addCommand(ID_ETIKETTE_LETZTE, QStringLiteral("Letzte Etikette"), {QKeySequence(Qt::Key_End)});
  addCommand(ID_SUCHEN, QStringLiteral("Suchen"));
  addCommand(ID_ETIKETTE_AUSSCHNEIDEN, QStringLiteral("Ausschneiden"), {QKeySequence(Qt::CTRL | Qt::Key_X)});
  addCommand(ID_ETIKETTE_EINFUEGEN, QString::fromUtf8("Einfügen"), {QKeySequence(Qt::CTRL | Qt::Key_V)});
  addCommand(ID_ETIKETTE_KOPIEREN, QStringLiteral("Kopieren"), {QKeySequence(Qt::CTRL | Qt::Key_C)});
  addCommand(ID_CANCEL_EDIT_CNTR, QString(), {QKeySequence(Qt::Key_Escape)});
  // Registered without a text, key or menu item, so these stay disabled until a handler connects.
  addCommand(ID_FILE_PRINT_DIRECT);
  addCommand(ID_FILE_PRINT_SETUP);
}

QToolBar* CMainFrame::createToolBar(const QString& name, const QString& title, const std::vector<int>& buttons) {
  auto* bar = new QToolBar(title, this);
  // QMainWindow's saveState and restoreState tell toolbars apart by object name.
  bar->setObjectName(name);
  bar->setIconSize(QSize(16, 15));
  bar->setAllowedAreas(Qt::AllToolBarAreas);
  for (int id : buttons) {
    // An id of 0 in the list stands for a separator.
    if (id == 0) {
      bar->addSeparator();
      continue;
    }
    // The button is named and tipped as its command; the prompt goes to the message pane.
    bar->addAction(action(id));
  }
  addToolBar(Qt::TopToolBarArea, bar);
  // The button that shows the commands a narrow bar has no room for.
  if (auto* more = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
    more->setAccessibleName(QStringLiteral("Weitere Befehle"));
  return bar;
}

void CMainFrame::createStatusBar() {
  m_wndStatusBar = statusBar();
  // Looked up because the status bar creates its size grip itself; without one, nothing is set.
  if (auto* grip = m_wndStatusBar->findChild<QSizeGrip*>()) grip->setAccessibleName(QStringLiteral("Fenstergröße ändern"));
  // Panes are as wide as the longest text they show, in the font of the desktop.
  auto pane = [this](const QString& text, const QString& longest, int stretch) {
    auto* label = new QLabel(text, m_wndStatusBar);
    // Example: a minimum of the width of "Position : 9999 mm, 9999 mm" plus 12 pixels keeps any
    // real position text whole; an empty sample sets no minimum, and the pane is sized by its
    // text.
    if (!longest.isEmpty()) label->setMinimumWidth(label->fontMetrics().horizontalAdvance(longest) + 12);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    m_wndStatusBar->addPermanentWidget(label, stretch);
    return label;
  };
  m_Panes[ID_INDICATOR_POSITION] =
      pane(commandString(ID_INDICATOR_POSITION), QStringLiteral("Position : 9999 mm, 9999 mm"), 0);
  m_Panes[ID_INDICATOR_INDEX] = pane(commandString(ID_INDICATOR_INDEX), QStringLiteral(" 99999 / 99999 "), 0);
  // Long prompts give way when the window is narrow: the other panes keep their texts whole.
  m_pMessagePane = pane(idleMessage(), idleMessage(), 1);
  // Its minimum width is set later by setPaneText, as the template and format names arrive.
  m_Panes[ID_INDICATOR_FORMAT] = pane(commandString(ID_INDICATOR_FORMAT), QString(), 1);
  // The lock indicators keep their texts; their state is the keyboard's.
  for (const char* lock : {"UF", "NUM", "RF"}) {
    m_LockPanes.push_back(pane(QString::fromLatin1(lock), QString(), 0));
    // Disabled, the indicators are drawn greyed out.
    m_LockPanes.back()->setEnabled(false);
  }
}

// Example: minimum widths 200, 90 and 150, a format pane measured at 60, and three locks at 30
// each give 16 + 590 + 7×8 = 662; a window 640 wide hides the locks.
void CMainFrame::FitStatusPanes() {
  // A pane takes its text and a gap to the next one, the size grip about two gaps.
  constexpr int kGap = 8;
  int needed = 2 * kGap;
  for (QLabel* pane : m_wndStatusBar->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
    const bool lock = std::find(m_LockPanes.begin(), m_LockPanes.end(), pane) != m_LockPanes.end();
    // Lock panes and panes with no minimum are measured by their size hint; hidden lock panes are
    // still counted, so showing them again cannot flip the decision back at once.
    const int text = lock || pane->minimumWidth() == 0 ? pane->sizeHint().width() : pane->minimumWidth();
    needed += text + kGap;
  }
  const bool room = width() >= needed;
  // All three indicators are shown or hidden together.
  for (QLabel* lock : m_LockPanes) lock->setVisible(room);
}

void CMainFrame::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  FitStatusPanes();
}

void CMainFrame::setPaneText(int paneId, const QString& text) {
  auto it = m_Panes.find(paneId);
  // Only panes registered by id are found; the message pane and the lock panes are not in m_Panes
  // and are ignored here.
  if (it == m_Panes.end()) return;
  QLabel* label = it->second;
  label->setText(text);
  // Template and paper format are read whole, however long their names.
  if (paneId == ID_INDICATOR_FORMAT) {
    // The format pane's minimum follows its text, growing or shrinking, and the panes are refitted
    // because the locks may have to go or may come back.
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(text) + 2 * label->frameWidth() + 12);
    FitStatusPanes();
  }
}

QString CMainFrame::paneText(int paneId) const {
  auto it = m_Panes.find(paneId);
  return it == m_Panes.end() ? QString() : it->second->text();
}

QString CMainFrame::messageText() const { return m_pMessagePane->text(); }

void CMainFrame::setDocumentTitle(const QString& title) {
  // "[*]" is where the platform shows that the stack is modified.
  setWindowTitle((title.isEmpty() ? QStringLiteral("Unbenannt") : title) + QStringLiteral("[*] - Tavik Sorvia"));
}

void CMainFrame::setRecentFiles(const QStringList& paths) {
  // At most four entries, matching the four settings keys.
  m_RecentFiles = paths.mid(0, 4);
  for (QAction* a : m_RecentActions) {
    m_pFileMenu->removeAction(a);
    // indexOf gives the position i, and FILE1 + i is the id the action was stored under.
    m_Commands.erase(ID_FILE_MRU_FILE1 + int(m_RecentActions.indexOf(a)));
    // deleteLater is needed because this function can be reached from the triggered signal of one
    // of these very actions (pick, open, recent list update); deleting at once would destroy the
    // sender during its own emission.
    a->deleteLater();
  }
  m_RecentActions.clear();
  m_pRecentPlace->setVisible(m_RecentFiles.isEmpty());
  for (int i = 0; i < m_RecentFiles.size(); ++i) {
    const QString path = m_RecentFiles[i];
    // Example: the second entry reads "&2 /path/stack.et2", so the digit is its mnemonic.
    auto* a = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(path), this);
    a->setStatusTip(commandPrompt(ID_FILE_MRU_FILE1 + i));
    // The path is captured by value, and onOpenRecent is checked only when the entry is picked, so
    // the callback may be set after this call.
    connect(a, &QAction::triggered, this, [this, path] {
      if (onOpenRecent) onOpenRecent(path);
    });
    m_pFileMenu->insertAction(m_pRecentPlace, a);
    m_RecentActions << a;
    m_Commands[ID_FILE_MRU_FILE1 + i] = a;
  }
  // With no entries, the placeholder takes the first recent id again.
  if (m_RecentFiles.isEmpty()) m_Commands[ID_FILE_MRU_FILE1] = m_pRecentPlace;
}

bool CMainFrame::event(QEvent* event) {
  // Status tips from hovered actions go to the message pane; an empty tip, sent when the pointer
  // leaves, brings back the idle message; returning true stops QMainWindow from also showing the
  // tip.
  if (event->type() == QEvent::StatusTip) {
    const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
    m_pMessagePane->setText(tip.isEmpty() ? idleMessage() : tip);
    return true;
  }
  return QMainWindow::event(event);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  // Without a canClose callback the window closes normally; a false answer ignores the event and
  // keeps the window open.
  if (canClose && !canClose()) {
    event->ignore();
    return;
  }
  QMainWindow::closeEvent(event);
}

}  // namespace label
