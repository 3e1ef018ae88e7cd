// The main window: menus, keys, toolbars, prompts, panes and property bars.

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <gtest/gtest.h>

#include "AccessibleNames.h"
#include "Commands.h"
#include "MainFrm.h"
#include "PropertyBars.h"
#include "QtGerman.h"
#include "SpinButton.h"
#include "WidgetTest.h"

using namespace label;

namespace {

// Flattens a menu into its captions in order, with each separator written as "-", so a whole menu
// can be compared against one QStringList.
QStringList menuTexts(QMenu* menu) {
  QStringList texts;
  for (QAction* a : menu->actions()) texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
  return texts;
}

// Matches the exact caption, & mnemonic included. Returns nullptr when no menu-bar entry has that
// text. For an entry that is a plain command rather than a menu, it returns that entry's null
// menu.
QMenu* menuNamed(CMainFrame& frame, const QString& title) {
  for (QAction* a : frame.menuBar()->actions())
    if (a->text() == title) return a->menu();
  return nullptr;
}

}  // namespace

// The two constructor arguments are the ODBC switch and the symbol names, as
// PropertyBarsAndTheDatabaseButton varies them. Here both are off or empty.
TEST(MainFrame, MenusCarryTheirGermanCaptionsAndKeys) {
  CMainFrame frame(false, {});
  QMenu* datei = menuNamed(frame, QStringLiteral("&Datei"));
  ASSERT_TRUE(datei);
  EXPECT_EQ(menuTexts(datei),
            QStringList({"&Neu", "&Laden", "Alte Stapel importieren", "S&peichern", "Speichern &unter...",
                         "&Drucken...", "Druck&vorschau", "-", "Letzte Datei", "-", "&Beenden"}));
  QMenu* bearbeiten = menuNamed(frame, QStringLiteral("&Bearbeiten"));
  ASSERT_TRUE(bearbeiten);
  EXPECT_EQ(menuTexts(bearbeiten), QStringList({"&Rückgängig", "&Wiederholen"}));
  QStringList titles;
  for (QAction* a : frame.menuBar()->actions()) titles << a->text();
  // Only the first three titles are pinned in order. The remaining menus are checked just for
  // presence, so their order may change without failing here.
  EXPECT_EQ(titles.mid(0, 3), QStringList({"&Datei", "&Bearbeiten", "&Papierformat"}));
  EXPECT_TRUE(menuNamed(frame, QStringLiteral("&Papierformat")));
  EXPECT_TRUE(menuNamed(frame, QStringLiteral("&Vorlage")));
  EXPECT_TRUE(menuNamed(frame, QStringLiteral("&Ansicht")));
  EXPECT_TRUE(menuNamed(frame, QStringLiteral("&?")));
  // "Einstellungen" is a command on the menu bar itself.
  EXPECT_EQ(frame.action(ID_EINSTELLUNGEN)->text(), QStringLiteral("&Einstellungen"));
  // It shows its text there: an icon would take the text's place.
  EXPECT_TRUE(frame.action(ID_EINSTELLUNGEN)->icon().isNull());

  // Each command id is paired with its first shortcut. shortcut() returns only the first entry of
  // an action's shortcut list, so second shortcuts are checked separately through
  // shortcuts().value(1).
  const std::pair<int, QKeySequence> keys[] = {
      {ID_FILE_NEW, QKeySequence(Qt::CTRL | Qt::Key_N)},    {ID_FILE_OPEN, QKeySequence(Qt::CTRL | Qt::Key_L)},
      {ID_FILE_SAVE, QKeySequence(Qt::CTRL | Qt::Key_P)},   {ID_FILE_PRINT, QKeySequence(Qt::CTRL | Qt::Key_D)},
      {ID_ETIKETTE_ERSTE, QKeySequence(Qt::Key_Home)},      {ID_ETIKETTE_ZURUECK, QKeySequence(Qt::Key_PageUp)},
      {ID_ETIKETTE_WEITER, QKeySequence(Qt::Key_PageDown)}, {ID_ETIKETTE_LETZTE, QKeySequence(Qt::Key_End)},
      {ID_ETIKETTE_AUSSCHNEIDEN, QKeySequence(Qt::CTRL | Qt::Key_X)},
      {ID_ETIKETTE_EINFUEGEN, QKeySequence(Qt::CTRL | Qt::Key_V)},
      {ID_ETIKETTE_KOPIEREN, QKeySequence(Qt::CTRL | Qt::Key_C)}, {ID_CANCEL_EDIT_CNTR, QKeySequence(Qt::Key_Escape)},
      {ID_EDIT_UNDO, QKeySequence(Qt::CTRL | Qt::Key_Z)},         {ID_EDIT_REDO, QKeySequence(Qt::CTRL | Qt::Key_Y)},
  };
  // The id is streamed into the failure message, so a mismatch names the command that carries the
  // wrong key.
  for (const auto& [id, key] : keys) EXPECT_EQ(frame.action(id)->shortcut(), key) << id;
  // Ctrl+S saves as well, Ctrl+Q quits.
  EXPECT_EQ(frame.action(ID_FILE_SAVE)->shortcuts().value(1), QKeySequence(Qt::CTRL | Qt::Key_S));
  EXPECT_EQ(frame.action(ID_APP_EXIT)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
  EXPECT_EQ(frame.action(ID_EDIT_REDO)->shortcuts().value(1), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
}

// Qt's own texts (standard buttons, the keys shown in menus) are German too.
TEST(MainFrame, QtSpeaksGerman) {
  // Asserted, because without the German translation the checks below would compare against Qt's
  // English texts.
  ASSERT_TRUE(InstallQtGerman(*qApp));
  // NativeText renders the modifier through the installed translation, which is why Ctrl comes out
  // as "Strg".
  EXPECT_EQ(QKeySequence(Qt::CTRL | Qt::Key_N).toString(QKeySequence::NativeText), QStringLiteral("Strg+N"));
  QDialogButtonBox box(QDialogButtonBox::Cancel);
  EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Abbrechen"));
}

// Screen readers and keyboard users find every control by its visible label
// (a drop-down list too, whose entry is its value); tool buttons carry their
// command's name and tip.
TEST(MainFrame, ControlsAreNamedAsTheirLabels) {
  InstallAccessibleNames();
  CMainFrame frame(false, {});
  EXPECT_EQ(frame.fileToolBar()->windowTitle(), QStringLiteral("Datei"));
  EXPECT_EQ(frame.labelToolBar()->windowTitle(), QStringLiteral("Etikette"));
  QWidget* neu = frame.fileToolBar()->widgetForAction(frame.action(ID_FILE_NEW));
  EXPECT_EQ(neu->toolTip(), QStringLiteral("Neu"));
  CTextBar* bar = frame.textBar();
  // Entry 1 is chosen so the spoken value checked below has a known text. With the entry order
  // pinned in PropertyBarsAndTheDatabaseButton, entry 1 reads "Fett".
  bar->styleList()->setCurrentIndex(1);
  bar->fontList()->setEditText(QStringLiteral("Arial"));
  // Each control is paired with the name a screen reader should announce. The editable combos
  // appear twice, once for the list and once for its inner line edit, since both are separate
  // accessible widgets.
  const std::pair<QWidget*, const char*> named[] = {
      {bar->fontList(), "Schriftart"},   {bar->fontList()->lineEdit(), "Schriftart"},
      {bar->styleList(), "Schriftstil"}, {bar->sizeEdit(), "Schriftgröße"},
      {bar->sizeSpin(), "Schriftgröße auf/ab"}, {bar->heightEdit(), "Feldhöhe"}, {bar->widthEdit(), "Feldbreite"},
      {bar->anzahlEdit(), "Anzahl"},      {bar->anzahlSpin(), "Anzahl auf/ab"}, {bar->alignList(), "Ausrichtung"},
      {frame.symbolBar()->symbolList(), "Symbol"}, {frame.symbolBar()->symbolList()->lineEdit(), "Symbol"},
      {frame.symbolBar()->heightEdit(), "Symbolhöhe"}, {bar, "Textfeldeigenschaften"},
  };
  for (const auto& [widget, name] : named) EXPECT_EQ(widgettest::spokenName(widget), QString::fromUtf8(name));
  // A drop-down list's spoken value is its current entry, here the one selected above.
  EXPECT_EQ(widgettest::spokenValue(bar->styleList()), QStringLiteral("Fett"));
  // Where screen readers read a list's value on the desktop: its text.
  QAccessibleTextInterface* shown = QAccessible::queryAccessibleInterface(bar->styleList())->textInterface();
  // Stops before dereferencing a list that offers no text interface.
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->text(0, shown->characterCount()), QStringLiteral("Fett"));
  EXPECT_EQ(widgettest::spokenValue(bar->fontList()), QStringLiteral("Arial"));
  QStringList arrows;
  // The spin's arrow buttons are collected as child buttons in the order findChildren yields them.
  // The expected list fixes "auf" before "ab".
  for (QAbstractButton* arrow : bar->sizeSpin()->findChildren<QAbstractButton*>()) arrows << widgettest::spokenName(arrow);
  EXPECT_EQ(arrows, (QStringList{QStringLiteral("Schriftgröße auf"), QStringLiteral("Schriftgröße ab")}));
  // No button, edit or list goes unnamed, shown or not (the tool bars'
  // button for what does not fit among them).
  for (QWidget* control : frame.findChildren<QWidget*>()) {
    // Only buttons, line edits and combo boxes must carry a name; other widgets may stay unnamed.
    // findChildren ignores visibility, so hidden controls are checked as well.
    if (qobject_cast<QAbstractButton*>(control) || qobject_cast<QLineEdit*>(control) ||
        qobject_cast<QComboBox*>(control)) {
      // The control's class and its parent's class are streamed so an unnamed widget can be
      // located from the failure output. This relies on each such control having a parent widget.
      EXPECT_FALSE(widgettest::spokenName(control).isEmpty()) << control->metaObject()->className() << " in "
                                                              << control->parentWidget()->metaObject()->className();
    }
  }
}

// A command without a registered handler is disabled. onCommand both attaches the handler and
// enables the action, as the two checks after it show.
TEST(MainFrame, CommandsWithoutHandlerStayDisabled) {
  CMainFrame frame(false, {});
  EXPECT_FALSE(frame.action(ID_FORMAT_AUSWAEHLEN)->isEnabled());
  // The first recent-file slot has nothing behind it while the list is empty.
  EXPECT_FALSE(frame.action(ID_FILE_MRU_FILE1)->isEnabled());  // empty recent-file list
  bool ran = false;
  frame.onCommand(ID_ETIKETTE_WEITER, [&ran] { ran = true; });
  EXPECT_TRUE(frame.action(ID_ETIKETTE_WEITER)->isEnabled());
  // trigger() reaches the handler before returning, so ran is already set on the next line.
  frame.action(ID_ETIKETTE_WEITER)->trigger();
  EXPECT_TRUE(ran);
}

TEST(MainFrame, PromptsGoToTheMessagePane) {
  CMainFrame frame(false, {});
  frame.show();
  EXPECT_EQ(frame.messageText(), QStringLiteral("Bereit"));
  // showStatusText hands the action's prompt to the frame, which puts it into the message pane. An
  // action without a prompt makes the pane fall back to "Bereit".
  frame.action(ID_FILE_NEW)->showStatusText(&frame);
  EXPECT_EQ(frame.messageText(), QStringLiteral("Erstellt ein neues Dokument."));
  frame.action(ID_ETIKETTE_AUSSCHNEIDEN)->showStatusText(&frame);
  // The trailing space is part of the stored prompt; the comparison is exact.
  EXPECT_EQ(frame.messageText(), QStringLiteral("Schneidet die aktuelle Etikette aus "));
  // The last-label button has no prompt.
  frame.action(ID_ETIKETTE_LETZTE)->showStatusText(&frame);
  EXPECT_EQ(frame.messageText(), QStringLiteral("Bereit"));
  // The indicator panes hold placeholder texts until a document fills them. ImportSuchenTest later
  // reads " 2 / 4 " from the index pane.
  EXPECT_EQ(frame.paneText(ID_INDICATOR_POSITION), QStringLiteral("Position"));
  EXPECT_EQ(frame.paneText(ID_INDICATOR_INDEX), QStringLiteral("index"));
  EXPECT_EQ(frame.paneText(ID_INDICATOR_FORMAT), QStringLiteral("Papierformat"));
  // "[*]" is Qt's placeholder for the modified marker; Qt shows it only while the window is marked
  // modified.
  EXPECT_EQ(frame.windowTitle(), QStringLiteral("Unbenannt[*] - Tavik Sorvia"));
}

TEST(MainFrame, ToolbarsAndTheirToggle) {
  CMainFrame frame(false, {});
  frame.show();
  // Separators are included, so the indices below count them: index 3 of the file bar is a
  // separator.
  auto buttons = [](QToolBar* bar) {
    QList<QAction*> actions;
    for (QAction* a : bar->actions()) actions << a;
    return actions;
  };
  const QList<QAction*> file = buttons(frame.fileToolBar());
  // The eight entries are: new at 0, the separator at 3, print at 4, and undo and redo at 6 and 7.
  ASSERT_EQ(file.size(), 8);
  EXPECT_EQ(file[0], frame.action(ID_FILE_NEW));
  EXPECT_TRUE(file[3]->isSeparator());
  EXPECT_EQ(file[4], frame.action(ID_FILE_PRINT));
  EXPECT_EQ(file[6], frame.action(ID_EDIT_UNDO));
  EXPECT_EQ(file[7], frame.action(ID_EDIT_REDO));
  EXPECT_FALSE(frame.action(ID_EDIT_UNDO)->icon().isNull());
  const QList<QAction*> label = buttons(frame.labelToolBar());
  // The nine entries run from the first-label command at 0 to copy at 8.
  ASSERT_EQ(label.size(), 9);
  EXPECT_EQ(label[0], frame.action(ID_ETIKETTE_ERSTE));
  EXPECT_EQ(label[8], frame.action(ID_ETIKETTE_KOPIEREN));
  EXPECT_FALSE(frame.action(ID_ETIKETTE_WEITER)->icon().isNull());

  // "Symbolleiste" hides and shows the file toolbar only.
  frame.action(ID_VIEW_TOOLBAR)->trigger();
  // isVisible is only meaningful because the frame was shown first. The label bar must stay
  // visible while the file bar hides.
  EXPECT_FALSE(frame.fileToolBar()->isVisible());
  EXPECT_TRUE(frame.labelToolBar()->isVisible());
  frame.action(ID_VIEW_TOOLBAR)->trigger();
  EXPECT_TRUE(frame.fileToolBar()->isVisible());
  // After two triggers the checkable action is checked again, matching the visible bar.
  EXPECT_TRUE(frame.action(ID_VIEW_TOOLBAR)->isChecked());
  frame.action(ID_VIEW_STATUS_BAR)->trigger();
  EXPECT_FALSE(frame.statusBar()->isVisible());
}

TEST(MainFrame, PropertyBarsAndTheDatabaseButton) {
  // A fresh frame is built for each pass, so the ODBC switch is tested from construction both
  // ways.
  for (bool odbc : {false, true}) {
    // The symbol names are given out of order, yet entry 0 reads "Apfel", so the symbol list comes
    // out sorted.
    CMainFrame frame(odbc, {QStringLiteral("Birne"), QStringLiteral("Apfel")});
    frame.show();
    EXPECT_TRUE(frame.textBar()->isVisible());
    EXPECT_FALSE(frame.symbolBar()->isVisible());
    EXPECT_EQ(frame.dockWidgetArea(frame.textBar()), Qt::RightDockWidgetArea);
    for (CPropertyBar* bar : {static_cast<CPropertyBar*>(frame.textBar()), static_cast<CPropertyBar*>(frame.symbolBar())}) {
      // isVisibleTo(bar) checks the button relative to its own bar. That makes the check hold for
      // the hidden symbol bar too: the button exists in both modes and is shown only with ODBC.
      EXPECT_EQ(bar->datenbankButton()->isVisibleTo(bar), odbc);
      // The database fill is not connected yet.
      EXPECT_FALSE(bar->datenbankButton()->isEnabled());
    }
    EXPECT_EQ(frame.symbolBar()->symbolList()->itemText(0), QStringLiteral("Apfel"));
  }
  // A bar built without a frame, used to check the list contents and the spin limits.
  CTextBar bar;
  // Sixteen entries are every combination of the four effects. Worked example: entry 7 = 1+2+4
  // reads "Fett Kursiv Unterstrichen", and entry 15 adds the strikeout.
  EXPECT_EQ(bar.styleList()->count(), 16);
  EXPECT_EQ(bar.styleList()->itemText(0), QStringLiteral("Standart"));
  EXPECT_EQ(bar.styleList()->itemText(7), QStringLiteral("Fett Kursiv Unterstrichen"));
  EXPECT_EQ(bar.styleList()->itemText(15), QStringLiteral("Fett Kursiv Unterstrichen Durchgestrichen"));
  EXPECT_EQ(bar.alignList()->itemText(2), QStringLiteral("Zentriert"));
  // The spins run from 0 to 32767, write into their edit and step on the arrow keys.
  EXPECT_EQ(bar.widthSpin()->maximum(), 32767);
  // Stepping up from the maximum 32767 leaves 32767, and stepping down from 0 leaves 0, so the
  // spins clamp rather than wrap.
  bar.widthEdit()->setText(QStringLiteral("32767"));
  bar.widthSpin()->step(1);
  EXPECT_EQ(bar.widthEdit()->text(), QStringLiteral("32767"));
  bar.heightEdit()->setText(QStringLiteral("0"));
  bar.heightSpin()->step(-1);
  EXPECT_EQ(bar.heightEdit()->text(), QStringLiteral("0"));
  // A plain Up key sent to the edit steps its spin, turning 0 into 1.
  QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
  QCoreApplication::sendEvent(bar.heightEdit(), &up);
  EXPECT_EQ(bar.heightEdit()->text(), QStringLiteral("1"));
}

// Worked example: Arial is kept once despite three scripts. The symbol face gains " Symbol". The
// face marked false, the face starting with "@" and the Japanese-only face are dropped. Both
// bracketed suffixes are cut, so the two Nimbus faces merge into one name.
TEST(FontList, WesternFacesOnceAndSymbolFacesWithSuffix) {
  const QList<CFontFace> faces = {
      {"Arial", true, {QFontDatabase::Latin, QFontDatabase::Greek, QFontDatabase::Cyrillic}},
      {"Standard Symbols PS", true, {QFontDatabase::Symbol}},
      {"Fixed", false, {QFontDatabase::Latin}},
      {"@MS Mincho", true, {QFontDatabase::Latin}},
      {"Noto Sans CJK", true, {QFontDatabase::Japanese}},
      {"Nimbus Sans [urw]", true, {QFontDatabase::Latin}},
      {"Nimbus Sans [UKWN]", true, {QFontDatabase::Latin}},
  };
  // The expected order follows the input order, not the alphabet.
  EXPECT_EQ(fontListNames(faces), QStringList({"Arial", "Standard Symbols PS Symbol", "Nimbus Sans"}));
}

// Building the frame fills the global g_Schriftarten from the fonts installed on this machine.
TEST(FontList, FrameFillsTheTextBarFromTheInstalledFonts) {
  CMainFrame frame(false, {});
  EXPECT_FALSE(g_Schriftarten.isEmpty());
  EXPECT_TRUE(g_Schriftarten.contains(QStringLiteral("Arial")));  // what the demo's templates use
  // filter("[") returns every entry still containing a bracket; there must be none.
  EXPECT_EQ(g_Schriftarten.filter(QStringLiteral("[")), QStringList());
  QStringList once = g_Schriftarten;
  // removeDuplicates returns how many entries it dropped, so 0 means each name occurs once.
  EXPECT_EQ(once.removeDuplicates(), 0);
  EXPECT_EQ(frame.textBar()->fontList()->count(), g_Schriftarten.size());
  // Neighbouring entries are compared with QString's ordering, which is case-sensitive by code
  // unit.
  for (int i = 1; i < frame.textBar()->fontList()->count(); ++i)
    EXPECT_LE(frame.textBar()->fontList()->itemText(i - 1), frame.textBar()->fontList()->itemText(i));
}
