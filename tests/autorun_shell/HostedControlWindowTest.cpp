// Hosted controls in the program's window: children of the window at their
// element's place, reached by Tab like the elements with scripts.

#include <QKeyEvent>
#include <QLineEdit>

#include "ActiveXElement.h"
#include "Browser.h"
#include "ControlFactory.h"
#include "ShellFixture.h"

using namespace autorun;

namespace {

// The factory is shared by the whole process, so the "Test.Edit" maker registered here stays until
// the Unregister at the end, which comes after the document has been cleared.
TEST_F(ShellTest, HostedControlsSitInTheWindowAndTabReachesThem) {
  CControlFactory::Instance().Register(QStringLiteral("Test.Edit"),
                                       [](const QString&, QWidget* parent, CScriptContext*) { return new QLineEdit(parent); });
  ASSERT_TRUE(window.Start(container(
      "edit.zez", {{"edit.zeb", "[Main]\ntitle = edit\nwidth = 300\nheight = 200\nnumElements = 2\n"
                                "[Element_1]\ntype = Image\ntext = Go\nxpos = 10\nypos = 10\nwidth = 60\nheight = 30\n"
                                "numScripts = 1\n[Element_1_Script_1]\nname = OnMouseUp\nnumScriptItems = 0\n"
                                "[Element_2]\ntype = ActiveX\ncontrolName = Test.Edit\nxpos = 20\nypos = 60\n"
                                "width = 200\nheight = 24\n"}})));
  // The window is shown, activated and given focus so that it has a focus chain in which the
  // hosted line edit can take Qt's focus.
  window.show();
  window.activateWindow();
  window.setFocus();
  // Children follow the Element_ sections, so index 1 is the ActiveX element after the Image at
  // index 0.
  auto* element = dynamic_cast<CActiveXElement*>(window.Page()->Children().at(1).get());
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(element->Host()->parentWidget(), &window);
  EXPECT_EQ(element->Host()->geometry(), QRect(20, 60, 200, 24));
  EXPECT_TRUE(element->Host()->isVisible());

  // sendEvent delivers the key at once rather than queueing it, so focus has already moved when
  // each check after a tab runs.
  auto tab = [&] {
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(&window, &key);
  };
  // The first Tab stops at Element_1, which has an OnMouseUp script; the second stops at the
  // hosted control, and Qt's focus then goes to the line edit inside its host.
  tab();
  EXPECT_EQ(window.KeyboardFocus(), window.Page()->Children().at(0).get());
  tab();
  EXPECT_EQ(window.KeyboardFocus(), element);
  EXPECT_EQ(window.focusWidget(), element->Control());
  window.Document().Clear();
  CControlFactory::Instance().Unregister(QStringLiteral("Test.Edit"));
}

}  // namespace
