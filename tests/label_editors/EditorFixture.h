#pragma once
// The main window on the view tests' model, with what the editors' tests
// share: the configuration store as it was written, read back with the
// store reader, and dialogs worked from the menu.

#include <QAction>
#include <QDialog>
#include <QLineEdit>

#include "Commands.h"
#include "ViewFixture.h"
#include "WidgetTest.h"

namespace label {

class EditorFixture : public ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    // Labels next to each other without overlapping: no gap is negative.
    if (app->m_pFormate.empty()) return;
    format()->m_nPitchX = 650;
    format()->m_nPitchY = 400;
  }

  // "Tavik.cfg" as the editors wrote it.
  void readStore(StoreModel& store) {
    QFile file(toQString(app->m_strAppPath) + QStringLiteral("Tavik.cfg"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    store.load(file.readAll());
  }

  // Triggers a menu command whose dialog `work` handles (it must close it).
  template <typename Dialog>
  void runCommand(int id, std::function<void(Dialog*)> work) {
    bool reached = false;
    widgettest::onNextModal([&](QDialog* d) {
      auto* dialog = qobject_cast<Dialog*>(d);
      reached = dialog != nullptr;
      if (!dialog) {
        d->reject();
        return;
      }
      work(dialog);
      // A dialog the test left open would block the command for ever.
      if (dialog->isVisible()) dialog->reject();
    });
    QAction* command = frame()->action(id);
    ASSERT_TRUE(command && command->isEnabled());
    command->trigger();
    EXPECT_TRUE(reached);
  }

  // Types into an edit as the user does: the text, then leaving the field.
  static void typeInto(QLineEdit* edit, const QString& text) {
    edit->setText(text);
    emit edit->textEdited(text);
  }

  CPapierFormat* format() { return app->m_pFormate.front(); }
};

}  // namespace label

void PrintTo(const QString& text, std::ostream* out);
