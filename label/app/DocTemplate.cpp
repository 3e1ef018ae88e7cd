#include "DocTemplate.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QScreen>
#include <QSettings>

#include "Commands.h"
#include "EditorBefehle.h"
#include "ImportDialog.h"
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

void writeRecentFiles(const QStringList& paths) {
  QSettings profile = recentFileSection();
  profile.beginGroup(QStringLiteral("Recent File List"));
  profile.remove(QString());
  for (int i = 0; i < paths.size(); ++i) profile.setValue(QStringLiteral("File%1").arg(i + 1), paths[i]);
}

QStringList symbolNames(const CTavikSorviaApp& app) {
  QStringList names;
  for (const auto& [name, file] : app.m_mapSymbole) names << toQString(name);
  return names;
}

}  // namespace

CSingleDocTemplate::CSingleDocTemplate(CTavikSorviaApp& app)
    : m_App(app), m_pDoc(std::make_unique<CTavikSorviaDoc>(app)) {
  m_pFrame = new CMainFrame(app.m_bODBC, symbolNames(app));
  m_pFrame->setAttribute(Qt::WA_DeleteOnClose, false);
  m_pView = new CTavikSorviaView(m_pDoc.get(), m_pFrame);
  m_pFrame->setCentralWidget(m_pView);
  m_pView->SetPropertyBars(m_pFrame->textBar(), m_pFrame->symbolBar());
  m_pView->setPaneText = [this](int pane, const QString& text) { m_pFrame->setPaneText(pane, text); };
  m_pDoc->SetView(m_pView);
  m_pFrame->setRecentFiles(readRecentFiles());
  m_pFrame->onOpenRecent = [this](const QString& path) {
    if (m_pDoc->SaveModified()) OpenDocumentFile(path);
  };
  m_pFrame->canClose = [this] {
    if (!m_pDoc->SaveModified()) return false;
    // A normal quit: nothing is left to recover.
    m_pDoc->DiscardRecovery();
    return true;
  };
  connectCommands();
}

CSingleDocTemplate::~CSingleDocTemplate() {
  m_pSessionEnd.reset();
  // The view goes first: its controls belong to the document's fields.
  m_pDoc->SetView(nullptr);
  delete m_pFrame;
}

void CSingleDocTemplate::connectCommands() {
  CMainFrame* f = m_pFrame;
  CTavikSorviaDoc* d = m_pDoc.get();
  f->onCommand(ID_FILE_NEW, [this] { OnFileNew(); });
  f->onCommand(ID_FILE_OPEN, [this] { OnFileOpen(); });
  f->onCommand(ID_FILE_SAVE, [this] { OnFileSave(); });
  f->onCommand(ID_FILE_SAVE_AS, [this] { OnFileSaveAs(); });
  f->onCommand(ID_APP_EXIT, [f] { f->close(); });
  f->onCommand(ID_APP_ABOUT, [f] { showAboutBox(f); });
  f->onCommand(ID_ETIKETTE_ERSTE, [d] { d->GoToFirst(); });
  f->onCommand(ID_ETIKETTE_ZURUECK, [d] { d->GoToPrevious(); });
  f->onCommand(ID_ETIKETTE_WEITER, [d] { d->GoToNext(); });
  f->onCommand(ID_ETIKETTE_LETZTE, [d] { d->GoToLast(); });
  f->onCommand(ID_ETIKETTE_KOPIEREN, [d] { d->CopyToAblage(); });
  f->onCommand(ID_ETIKETTE_AUSSCHNEIDEN, [d] { d->CutLabel(); });
  f->onCommand(ID_ETIKETTE_EINFUEGEN, [d] { d->PasteFromAblage(); });
  f->onCommand(ID_CANCEL_EDIT_CNTR, [v = m_pView] { v->OnCancelEditCntr(); });
  f->onCommand(ID_FILE_PRINT, [v = m_pView] { v->OnFilePrint(); });
  f->onCommand(ID_FILE_PRINT_PREVIEW, [v = m_pView] { v->OnFilePrintPreview(); });
  const CEditorFenster fenster{*d, f, f->symbolBar(), [this] { m_pView->ClearSelection(); },
                               [this] {
                                 m_pView->ClearSelection();
                                 m_pDoc->OnNewDocument();
                                 documentChanged();
                               },
                               [this] { documentChanged(); }, g_Schriftarten};
  f->onCommand(ID_FORMAT_AUSWAEHLEN, [fenster] { OnFormatAuswaehlen(fenster); });
  f->onCommand(ID_FORMAT_ANZEIGEN, [fenster] { OnFormatAnzeigen(fenster); });
  f->onCommand(ID_FORMAT_BEARBEITEN, [fenster] { OnFormatBearbeiten(fenster); });
  f->onCommand(ID_VORLAGE_AUSWAEHLEN, [fenster] { OnVorlageAuswaehlen(fenster); });
  f->onCommand(ID_VORLAGE_ANZEIGEN, [fenster] { OnVorlageAnzeigen(fenster); });
  f->onCommand(ID_VORLAGE_BEARBEITEN, [fenster] { OnVorlageBearbeiten(fenster); });
  f->onCommand(ID_EINSTELLUNGEN, [fenster] { OnEinstellungen(fenster); });
  // Both may replace the open stack: the title follows, and a stack file opened joins the recent ones.
  const auto replacing = [this](void (CTavikSorviaView::*command)()) {
    return [this, command] {
      const QString before = m_pDoc->PathName();
      (m_pView->*command)();
      if (m_pDoc->PathName() != before) documentOpened();
      else documentChanged();
    };
  };
  // The filter import maps onto a template chosen in "Vorlage auswählen".
  m_pView->importAsk.vorlage = [app = &m_App](QWidget* parent, CPapierFormat& format, CLayout* preselected) {
    CLayoutAuswahl dialog(*app, &format, parent);
    dialog.m_pLayout = preselected;
    dialog.m_strBisher = VorlagenName(&format, preselected);
    return dialog.exec() == QDialog::Accepted ? dialog.m_pLayout : nullptr;
  };
  f->onCommand(ID_IMPORT, replacing(&CTavikSorviaView::OnImport));
  f->onCommand(ID_SUCHEN, replacing(&CTavikSorviaView::OnSuchen));
  // The database button exists only with the setting "ODBC".
  if (m_App.m_bODBC)
    f->onCommand(ID_DB_VERBINDEN, [this] {
      if (m_pDoc->FillFromDatabase()) documentChanged();
    });
}

void CSingleDocTemplate::InitInstance(const QString& stackPath) {
  m_pView->ClearSelection();
  OpenCommandLineStack(*m_pDoc, stackPath);
  documentOpened();

  m_pFrame->show();
  if (m_App.HasWindowRect()) {
    // The saved rectangle is the outer one, window frame included.
    const CRect r = m_App.WindowRect();
    const QSize margins = m_pFrame->frameGeometry().size() - m_pFrame->size();
    m_pFrame->move(r.left, r.top);
    m_pFrame->resize(r.Width() - margins.width(), r.Height() - margins.height());
  } else if (const QScreen* screen = m_pFrame->screen()) {
    // A first start: room for the whole label beside the property bars.
    const QRect free = screen->availableGeometry();
    const QSize size = QSize(1100, 760).boundedTo(free.size() * 9 / 10);
    m_pFrame->resize(size);
    m_pFrame->move(free.center() - QPoint(size.width() / 2, size.height() / 2));
  }
  m_pView->OnInitialUpdate();
  m_pFrame->repaint();

  m_pView->ClearSelection();
  ReopenLastStack(*m_pDoc, stackPath);
  documentOpened();
  // What a program that ended without saving left behind.
  m_pDoc->OfferRecovery();
  documentOpened();
}

void CSingleDocTemplate::GuardStacks(const QString& recoveryFolder) {
  m_pDoc->EnableStackGuards(recoveryFolder);
  m_pSessionEnd = std::make_unique<CSessionEnd>([this] { m_pDoc->WriteRecovery(); });
}

bool CSingleDocTemplate::SessionEnded() const { return m_pSessionEnd && m_pSessionEnd->Ended(); }

void CSingleDocTemplate::ExitInstance() {
  m_pView->SaveWindowRect();
  m_App.ExitInstance();
}

void CSingleDocTemplate::documentChanged() {
  // An untitled stack is "Unbenannt", an imported one keeps its old title.
  m_pFrame->setDocumentTitle(m_pDoc->IsReadOnly() ? m_pDoc->Title() + QStringLiteral(" (schreibgeschützt)")
                                                  : m_pDoc->Title());
  m_pView->Redraw();
  m_pView->UpdatePropertyBar();
}

void CSingleDocTemplate::OnFileNew() {
  if (!m_pDoc->SaveModified()) return;
  m_pView->ClearSelection();
  m_pDoc->OnNewDocument();
  documentChanged();
}

void CSingleDocTemplate::OnFileOpen() {
  if (!m_pDoc->SaveModified()) return;
  const QString path = QFileDialog::getOpenFileName(m_pFrame, QStringLiteral("Öffnen"), toQString(m_App.m_strSavePath), kFilter);
  if (!path.isEmpty()) OpenDocumentFile(path);
}

bool CSingleDocTemplate::OpenDocumentFile(const QString& path) {
  m_pView->ClearSelection();
  if (!m_pDoc->OnOpenDocument(path)) return false;
  documentOpened();
  return true;
}

void CSingleDocTemplate::documentOpened() {
  if (!m_pDoc->PathName().isEmpty()) addRecentFile(QFileInfo(m_pDoc->PathName()).absoluteFilePath());
  documentChanged();
}

bool CSingleDocTemplate::OnFileSave() {
  // A stack another program has open is saved under another name.
  if (m_pDoc->PathName().isEmpty() || m_pDoc->IsReadOnly()) return OnFileSaveAs();
  if (!m_pDoc->OnSaveDocument(m_pDoc->PathName())) return false;
  documentChanged();
  return true;
}

bool CSingleDocTemplate::OnFileSaveAs() {
  const QString path = m_pView->PromptSavePath(m_pDoc->Title());
  if (path.isEmpty() || !m_pDoc->OnSaveDocument(path)) return false;
  addRecentFile(QFileInfo(path).absoluteFilePath());
  documentChanged();
  return true;
}

void CSingleDocTemplate::addRecentFile(const QString& path) {
  QStringList paths = readRecentFiles();
  paths.removeAll(path);
  paths.prepend(path);
  paths = paths.mid(0, 4);
  writeRecentFiles(paths);
  m_pFrame->setRecentFiles(paths);
}

}  // namespace label
