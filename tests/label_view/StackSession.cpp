// A second label program on a stack, for the tests of two programs and of
// ended sessions: the program's window (offscreen) with its stack guards.
//
//   stack_session APP_PATH STACK RECOVERY_FOLDER [TEXT [--autosave]]
//
// Opens STACK with the configuration of APP_PATH, types TEXT over the text of
// the first field of the label shown (and stays in it; with --autosave it
// leaves the field and the autosave interval comes once), then prints
// "bereit" and runs until it is ended.

#include <QApplication>
#include <QKeyEvent>
#include <cstdio>

#include "DocTemplate.h"
#include "EditCtrlItem.h"
#include "TavikSorvia.h"
#include "TavikSorviaDoc.h"
#include "TavikSorviaView.h"

using namespace label;

int main(int argc, char** argv) {
  QApplication qapp(argc, argv);
  const QStringList args = QApplication::arguments().mid(1);
  if (args.size() < 3) return 2;
  CTavikSorviaApp app;
  app.StartUp(args[0]);
  int result = 0;
  {
    CSingleDocTemplate ui(app);
    ui.GuardStacks(args[2]);
    ui.InitInstance(args[1]);
    if (args.size() > 3) {
      CTavikObj* field = ui.Document()->CurrentLabel()->m_Texte.at(0);
      ui.View()->SelectField(field);
      QApplication::processEvents();
      // Ctrl+A, then key by key, as a keyboard sends them (umlauts included).
      CEditCtrlItem* edit = ui.View()->Control(field);
      QKeyEvent selectAll(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
      QApplication::sendEvent(edit, &selectAll);
      for (const QChar c : args[3]) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
        QApplication::sendEvent(edit, &release);
      }
    }
    if (args.contains(QLatin1String("--autosave"))) {
      // The user left the field; then the autosave interval came.
      ui.Document()->CommitPendingEdits();
      ui.Document()->AutoSave();
    }
    std::puts("bereit");
    std::fflush(stdout);
    if (!ui.SessionEnded()) result = QApplication::exec();
    ui.ExitInstance();
  }
  return result;
}
