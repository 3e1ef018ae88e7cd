#pragma once
// The manual behind "Hilfethemen", F1 and the dialogs' "Hilfe" buttons: one
// help window for the whole program, and where its pages are found.
//
// A dialog names its page ("papierformat-bearbeiten.html"); the page's title
// is the dialog's title. A dialog made with HelpButton() or HelpKey() keeps
// its page in the property "hilfeSeite".

#include <QString>
#include <QStringList>

class QPushButton;
class QWidget;

namespace label {

class CHilfeFenster;

// The folders where the manual is looked for, in this order: beside the
// installed program (../share/tavik-sorvia/help), the installation's data
// folder, the build folder.
QStringList HelpFolders();
// The first of them that holds the start page; empty when none does.
QString HelpFolder();
// Tests name the folder to use instead (empty: look for it again).
void SetHelpFolder(const QString& folder);

// Opens the help window at `page` (a file of the manual, perhaps with
// "#anchor"), or brings it to the front there. Opened from a modal dialog,
// the window goes with that dialog, so that it can be read and used while
// the dialog waits.
void ShowHelp(QWidget* from, const QString& page);
// The help window while it is open, else nullptr.
CHilfeFenster* HelpWindow();

// The dialog's help button (caption "Hilfe" unless given): it opens `page`;
// F1 in the dialog does the same (HelpKey).
QPushButton* HelpButton(QWidget* dialog, const QString& page, const QString& caption = QStringLiteral("Hilfe"));
// F1 in the window opens `page`.
void HelpKey(QWidget* window, const QString& page);
// The page a window names for F1, empty when it names none.
QString HelpPageOf(const QWidget* window);

}  // namespace label
