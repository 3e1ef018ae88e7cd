/*
 * Keeps the program's one help window and the folder its pages come from in two file-level
 * globals. HelpFolder works out the folder on request unless SetHelpFolder has fixed it. ShowHelp
 * builds the window on first use with that folder, then reuses it and moves it to the calling
 * window. HelpButton and HelpKey store a dialog's page in a widget property, and the F1 shortcut
 * reads that property when it is pressed.
 */
#include "Hilfe.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>

#include "HilfeFenster.h"
#include "HilfeSeiten.h"

namespace label {

namespace {

QString g_strOrdner;
// QPointer turns null once the window is deleted, for instance by SetHelpFolder or together with
// its parent, so ShowHelp then builds a new one.
QPointer<CHilfeFenster> g_pFenster;

const char* const kSeitenEigenschaft = "hilfeSeite";

}  // namespace

QStringList HelpFolders() {
  QStringList folders;
  const QString besideProgram =
      QCoreApplication::applicationDirPath() + QStringLiteral("/../share/tavik-sorvia/help");
  folders << QDir::cleanPath(besideProgram);
  for (const QString& folder : {QStringLiteral(TAVIK_HELP_INSTALL_DIR), QStringLiteral(TAVIK_HELP_BUILD_DIR)}) {
    const QString clean = QDir::cleanPath(folder);
    if (!folders.contains(clean)) folders << clean;
  }
  return folders;
}

QString HelpFolder() {
  // A folder set by SetHelpFolder is returned without checking that it holds the start page.
  if (!g_strOrdner.isEmpty()) return g_strOrdner;
  for (const QString& folder : HelpFolders())
    if (QFileInfo(QDir(folder).filePath(CHilfeSeiten::kStartseite)).isFile()) return folder;
  return QString();
}

void SetHelpFolder(const QString& folder) {
  g_strOrdner = folder;
  // The window reads its pages once; the next request makes it anew.
  delete g_pFenster;
}

void ShowHelp(QWidget* from, const QString& page) {
  QWidget* owner = from ? from->window() : nullptr;
  if (!g_pFenster) g_pFenster = new CHilfeFenster(HelpFolder(), owner);
  g_pFenster->Begleite(owner);
  g_pFenster->ZeigeSeite(page);
  g_pFenster->show();
  g_pFenster->raise();
  g_pFenster->activateWindow();
}

CHilfeFenster* HelpWindow() { return g_pFenster; }

QPushButton* HelpButton(QWidget* dialog, const QString& page, const QString& caption) {
  auto* button = new QPushButton(caption, dialog);
  // The help button never takes Enter from the dialog's default button.
  button->setAutoDefault(false);
  QObject::connect(button, &QPushButton::clicked, dialog, [dialog, page] { ShowHelp(dialog, page); });
  HelpKey(dialog, page);
  return button;
}

void HelpKey(QWidget* window, const QString& page) {
  // Whether a shortcut already exists is judged by the property being set, so this has to be read
  // before the property is overwritten.
  const bool hatTaste = !HelpPageOf(window).isEmpty();
  window->setProperty(kSeitenEigenschaft, page);
  // One key per window: two would make F1 ambiguous, and neither would act.
  if (hatTaste) return;
  auto* key = new QShortcut(QKeySequence::HelpContents, window);
  key->setContext(Qt::WindowShortcut);
  // The page is read when F1 is pressed, so a later HelpKey call on the same window changes it
  // without adding a shortcut.
  QObject::connect(key, &QShortcut::activated, window, [window] { ShowHelp(window, HelpPageOf(window)); });
}

QString HelpPageOf(const QWidget* window) { return window->property(kSeitenEigenschaft).toString(); }

}  // namespace label
