/*
 * Creates the program's one main window, stack document and view and wires them together. The
 * constructor builds the three, routes document signals to the frame, gives the view and the
 * document callbacks into each other, and then connectCommands binds the menu commands to their
 * handlers. InitInstance must follow construction to open a stack and place the window;
 * GuardStacks arms the session-end handler, which the destructor tears down first. The recent-file
 * list is kept in the user's settings and re-read on every change, so the frame's menu mirrors
 * what is stored.
 */
#include "DocTemplate.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QScreen>
#include <QSettings>

#include "Commands.h"
#include "EditorBefehle.h"
#include "Hilfe.h"
#include "ImportDialog.h"
#include "Katalog.h"
#include "KatalogAuswahl.h"
#include "LayoutAuswahl.h"
#include "MainFrm.h"
#include "SessionEnd.h"
#include "SplashScreen.h"
#include "StartUp.h"
#include "TavikSorvia.h"
#include "TavikSorviaDoc.h"
#include "TavikSorviaView.h"
#include "Text.h"

namespace label {

namespace {

const QString kFilter = QStringLiteral("Dateityp Tavik (*.et2)");

// The platform keeps the four most recent stacks in its own section of the profile.
QSettings recentFileSection() {
  return QSettings(QSettings::UserScope, QStringLiteral("DORX"), QStringLiteral("Tavik Sorvia"));
}

// Empty entries are skipped, so a missing File2 leaves no blank item; at most four paths come
// back, in File1 to File4 order.
QStringList readRecentFiles() {
  QSettings profile = recentFileSection();
  profile.beginGroup(QStringLiteral("Recent File List"));
  QStringList paths;
  for (int i = 1; i <= 4; ++i) {
    const QString path = profile.value(QStringLiteral("File%1").arg(i)).toString();
    if (!path.isEmpty()) paths << path;
  }
  return paths;
}

// Removing the whole group first drops keys beyond the new list, so a list that shrinks from four
// paths to two leaves no stale File3 or File4.
void writeRecentFiles(const QStringList& paths) {
  QSettings profile = recentFileSection();
  profile.beginGroup(QStringLiteral("Recent File List"));
  profile.remove(QString());
  for (int i = 0; i < paths.size(); ++i) profile.setValue(QStringLiteral("File%1").arg(i + 1), paths[i]);
}

}  // namespace

CSingleDocTemplate::CSingleDocTemplate(CTavikSorviaApp& app)
    : m_App(app), m_pDoc(std::make_unique<CTavikSorviaDoc>(app)) {
  m_pFrame = new CMainFrame(app.m_bODBC, app.SymbolNames());
  // Closing the window must not delete it: the destructor of this object deletes the frame itself.
  m_pFrame->setAttribute(Qt::WA_DeleteOnClose, false);
  // setCentralWidget hands the view to the frame, which owns it from then on, so deleting the
  // frame also deletes the view.
  m_pView = new CTavikSorviaView(m_pDoc.get(), m_pFrame);
  m_pFrame->setCentralWidget(m_pView);
  m_pView->SetPropertyBars(m_pFrame->textBar(), m_pFrame->symbolBar());
  m_pView->setPaneText = [this](int pane, const QString& text) { m_pFrame->setPaneText(pane, text); };
  // The document has no widgets of its own; it borrows the view's save dialog through this
  // callback.
  m_pDoc->promptSavePath = [this](const QString& title) { return m_pView->PromptSavePath(title); };
  // The document's modified flag drives the "[*]" mark that setDocumentTitle puts into the window
  // title.
  QObject::connect(m_pDoc.get(), &CTavikSorviaDoc::modifiedChanged, m_pFrame, &QWidget::setWindowModified);
  // A stack opened from a file joins the recent ones; every stack shows its title.
  QObject::connect(m_pDoc.get(), &CTavikSorviaDoc::stackReplaced, m_pFrame, [this] { documentOpened(); });
  m_pFrame->setRecentFiles(readRecentFiles());
  m_pFrame->onOpenRecent = [this](const QString& path) {
    // A false answer from SaveModified keeps the current stack and opens nothing.
    if (m_pDoc->SaveModified()) OpenDocumentFile(path);
  };
  // Becomes the frame's close check: a false return makes closeEvent ignore the close, so the
  // window stays open.
  m_pFrame->canClose = [this] {
    if (!m_pDoc->SaveModified()) return false;
    // A normal quit: nothing is left to recover.
    m_pDoc->DiscardRecovery();
    return true;
  };
  connectCommands();
}

CSingleDocTemplate::~CSingleDocTemplate() {
  // Goes first so the default signal actions are back before teardown, and a late SIGTERM cannot
  // reach WriteRecovery through this object.
  m_pSessionEnd.reset();
  // The window goes first: it shows the document's labels.
  m_pDoc->promptSavePath = [](const QString&) { return QString(); };
  // Deletes the frame and the view with it; m_pDoc is destroyed afterwards as a member, so the
  // document outlives everything that shows it.
  delete m_pFrame;
}

void CSingleDocTemplate::connectUndo() {
  CTavikSorviaDoc* d = m_pDoc.get();
  m_pFrame->onCommand(ID_EDIT_UNDO, [d] { d->Undo(); });
  m_pFrame->onCommand(ID_EDIT_REDO, [d] { d->Redo(); });
  // Each command names the step it takes ("Rückgängig: Etikette ausschneiden") and is there only when there is one.
  const auto follow = [](QAction* action, const QString& name, bool can, const QString& step) {
    action->setEnabled(can);
    action->setText(step.isEmpty() ? name : name + QStringLiteral(": ") + step);
  };
  // The lambdas keep raw pointers to the stack and both actions; the stack belongs to the
  // document, which lives as long as this object.
  QUndoStack* steps = &d->UndoStack();
  QAction* undo = m_pFrame->action(ID_EDIT_UNDO);
  QAction* redo = m_pFrame->action(ID_EDIT_REDO);
  // Example: after a cut, canUndo is true and undoText is "Etikette ausschneiden", so the caption
  // becomes "&Rückgängig: Etikette ausschneiden"; with an empty step text the bare name stays.
  const auto update = [=] {
    follow(undo, QStringLiteral("&Rückgängig"), steps->canUndo(), steps->undoText());
    follow(redo, QStringLiteral("&Wiederholen"), steps->canRedo(), steps->redoText());
  };
  QObject::connect(steps, &QUndoStack::indexChanged, m_pFrame, update);
  QObject::connect(steps, &QUndoStack::cleanChanged, m_pFrame, update);
  // onCommand above enabled both actions; this first call disables them again while the stack is
  // empty, instead of waiting for the first change.
  update();
}

void CSingleDocTemplate::connectCommands() {
  CMainFrame* f = m_pFrame;
  CTavikSorviaDoc* d = m_pDoc.get();
  // The frame enables a command only when a handler is connected, so the commands bound here are
  // the ones the user can reach.
  f->onCommand(ID_FILE_NEW, [this] { OnFileNew(); });
  f->onCommand(ID_FILE_OPEN, [this] { OnFileOpen(); });
  f->onCommand(ID_FILE_SAVE, [this] { OnFileSave(); });
  f->onCommand(ID_FILE_SAVE_AS, [this] { OnFileSaveAs(); });
  f->onCommand(ID_APP_EXIT, [f] { f->close(); });
  f->onCommand(ID_APP_ABOUT, [f] { showAboutBox(f); });
  f->onCommand(ID_HELP_FINDER, [f] { ShowHelp(f, QStringLiteral("index.html")); });
  f->onCommand(ID_ETIKETTE_ERSTE, [d] { d->GoToFirst(); });
  f->onCommand(ID_ETIKETTE_ZURUECK, [d] { d->GoToPrevious(); });
  f->onCommand(ID_ETIKETTE_WEITER, [d] { d->GoToNext(); });
  f->onCommand(ID_ETIKETTE_LETZTE, [d] { d->GoToLast(); });
  f->onCommand(ID_ETIKETTE_KOPIEREN, [d] { d->CopyToAblage(); });
  connectUndo();
  f->onCommand(ID_ETIKETTE_AUSSCHNEIDEN, [d] { d->CutLabel(); });
  f->onCommand(ID_ETIKETTE_EINFUEGEN, [d] { d->PasteFromAblage(); });
  f->onCommand(ID_CANCEL_EDIT_CNTR, [v = m_pView] { v->OnCancelEditCntr(); });
  f->onCommand(ID_FILE_PRINT, [v = m_pView] { v->OnFilePrint(); });
  f->onCommand(ID_FILE_PRINT_PREVIEW, [v = m_pView] { v->OnFilePrintPreview(); });
  // Each format and template lambda captures its own copy of fenster, so the copies outlive this
  // function.
  const CEditorFenster fenster{*d, f, f->symbolBar(), g_Schriftarten};
  f->onCommand(ID_FORMAT_AUSWAEHLEN, [fenster] { OnFormatAuswaehlen(fenster); });
  f->onCommand(ID_FORMAT_ANZEIGEN, [fenster] { OnFormatAnzeigen(fenster); });
  f->onCommand(ID_FORMAT_BEARBEITEN, [fenster] { OnFormatBearbeiten(fenster); });
  f->onCommand(ID_FORMAT_AUS_KATALOG, [fenster] { OnFormatAusKatalog(fenster); });
  // Without the catalogue of label sheets there is nothing to choose from.
  f->action(ID_FORMAT_AUS_KATALOG)->setEnabled(!CKatalog::Folder().isEmpty());
  f->onCommand(ID_VORLAGE_AUSWAEHLEN, [fenster] { OnVorlageAuswaehlen(fenster); });
  f->onCommand(ID_VORLAGE_ANZEIGEN, [fenster] { OnVorlageAnzeigen(fenster); });
  f->onCommand(ID_VORLAGE_BEARBEITEN, [fenster] { OnVorlageBearbeiten(fenster); });
  f->onCommand(ID_EINSTELLUNGEN, [fenster] { OnEinstellungen(fenster); });
  // The filter import maps onto a template chosen in "Vorlage auswählen".
  m_pView->importAsk.vorlage = [app = &m_App](QWidget* parent, CPapierFormat& format, CLayout* preselected) {
    CLayoutAuswahl dialog(*app, &format, parent);
    dialog.m_pLayout = preselected;
    dialog.m_strBisher = VorlagenName(&format, preselected);
    return dialog.exec() == QDialog::Accepted ? dialog.m_pLayout : nullptr;
  };
  f->onCommand(ID_IMPORT, [v = m_pView] { v->OnImport(); });
  f->onCommand(ID_SUCHEN, [v = m_pView] { v->OnSuchen(); });
  // The database button exists only with the setting "ODBC".
  if (m_App.m_bODBC) f->onCommand(ID_DB_VERBINDEN, [d] { d->FillFromDatabase(); });
}

void CSingleDocTemplate::InitInstance(const QString& stackPath) {
  OpenCommandLineStack(*m_pDoc, stackPath);

  m_pFrame->show();
  // Example: frameGeometry 1016×768 against a client size of 1000×738 gives margins of 16×30, so a
  // saved 1016×768 rectangle is resized to 1000×738 and the outer size matches.
  if (m_App.HasWindowRect()) {
    // The saved rectangle is the outer one, window frame included.
    const CRect r = m_App.WindowRect();
    const QSize margins = m_pFrame->frameGeometry().size() - m_pFrame->size();
    m_pFrame->move(r.left, r.top);
    m_pFrame->resize(r.Width() - margins.width(), r.Height() - margins.height());
  } else if (const QScreen* screen = m_pFrame->screen()) {
    // A first start: room for the whole label beside the property bars.
    const QRect free = screen->availableGeometry();
    // Example: an available area of 1280×720 gives 1152×648 at nine tenths, bounded to 1100×648,
    // then centred on that area.
    const QSize size = QSize(1100, 760).boundedTo(free.size() * 9 / 10);
    m_pFrame->resize(size);
    m_pFrame->move(free.center() - QPoint(size.width() / 2, size.height() / 2));
  }
  // The view's initial update runs only after the window has been shown and sized.
  m_pView->OnInitialUpdate();
  m_pFrame->repaint();

  ReopenLastStack(*m_pDoc, stackPath);
  // What a program that ended without saving left behind.
  m_pDoc->OfferRecovery();
}

void CSingleDocTemplate::GuardStacks(const QString& recoveryFolder) {
  m_pDoc->EnableStackGuards(recoveryFolder);
  // The callback captures this; the destructor resets m_pSessionEnd before anything else, so it
  // never runs on a half-destroyed template.
  m_pSessionEnd = std::make_unique<CSessionEnd>([this] { m_pDoc->WriteRecovery(true); });
}

// False when GuardStacks was never called.
bool CSingleDocTemplate::SessionEnded() const { return m_pSessionEnd && m_pSessionEnd->Ended(); }

void CSingleDocTemplate::ExitInstance() {
  // The window rectangle is taken while the frame still exists, before the application's exit
  // values are written.
  m_pView->SaveWindowRect();
  m_App.ExitInstance();
}

void CSingleDocTemplate::showTitle() {
  // An untitled stack is "Unbenannt", an imported one keeps its old title.
  m_pFrame->setDocumentTitle(m_pDoc->IsReadOnly() ? m_pDoc->Title() + QStringLiteral(" (schreibgeschützt)")
                                                  : m_pDoc->Title());
}

void CSingleDocTemplate::OnFileNew() {
  if (m_pDoc->SaveModified()) m_pDoc->OnNewDocument();
}

void CSingleDocTemplate::OnFileOpen() {
  if (!m_pDoc->SaveModified()) return;
  // The dialog starts in the application's save folder; a cancelled dialog returns an empty path
  // and nothing is opened.
  const QString path = QFileDialog::getOpenFileName(m_pFrame, QStringLiteral("Öffnen"), toQString(m_App.m_strSavePath), kFilter);
  if (!path.isEmpty()) OpenDocumentFile(path);
}

// The recent list and the title are not updated here but through the stackReplaced signal, which
// calls documentOpened.
bool CSingleDocTemplate::OpenDocumentFile(const QString& path) { return m_pDoc->OnOpenDocument(path); }

void CSingleDocTemplate::documentOpened() {
  // The absolute path makes the same file, reached by different relative paths, one entry; a stack
  // without a path skips the list but is still retitled.
  if (!m_pDoc->PathName().isEmpty()) addRecentFile(QFileInfo(m_pDoc->PathName()).absoluteFilePath());
  showTitle();
}

bool CSingleDocTemplate::OnFileSave() {
  // A stack another program has open is saved under another name.
  if (m_pDoc->PathName().isEmpty() || m_pDoc->IsReadOnly()) return OnFileSaveAs();
  return m_pDoc->OnSaveDocument(m_pDoc->PathName());
}

bool CSingleDocTemplate::OnFileSaveAs() {
  const QString path = m_pView->PromptSavePath(m_pDoc->Title());
  // A cancelled dialog or a failed save returns false and leaves the recent list and the title as
  // they were.
  if (path.isEmpty() || !m_pDoc->OnSaveDocument(path)) return false;
  addRecentFile(QFileInfo(path).absoluteFilePath());
  showTitle();
  return true;
}

// Moves the path to the front and keeps four: [A,B,C,D] plus C gives [C,A,B,D]; [A,B,C,D] plus E
// gives [E,A,B,C].
void CSingleDocTemplate::addRecentFile(const QString& path) {
  QStringList paths = readRecentFiles();
  paths.removeAll(path);
  paths.prepend(path);
  paths = paths.mid(0, 4);
  writeRecentFiles(paths);
  m_pFrame->setRecentFiles(paths);
}

}  // namespace label
