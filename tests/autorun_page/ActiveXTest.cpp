// Hosted controls: made by name, reached by scripts through their properties,
// methods and events, and the external object of hosted pages.

#include <QRect>
#include <QWidget>

#include "ActiveXElement.h"
#include "ControlFactory.h"
#include "ExternalObject.h"
#include "PageFixture.h"
#include "VariantPrinting.h"
#include "Script.h"
#include "WindowCommands.h"

using namespace autorun;

namespace {

// A control with a property of each kind scripts meet, two methods, and an
// event with two parameters.
class TestControl : public QWidget {
  Q_OBJECT
  Q_PROPERTY(int count MEMBER m_nCount)
  Q_PROPERTY(QString caption MEMBER m_strCaption)
  Q_PROPERTY(double ratio MEMBER m_fRatio)
  Q_PROPERTY(bool lit MEMBER m_bLit)
  Q_PROPERTY(QRect area MEMBER m_area)  // a type no variant holds

 public:
  using QWidget::QWidget;
  // Name the factory was asked to make, which shows whether the class id or the control name won.
  QString m_strMadeAs;
  // Starting values that the GetProperty rows read back and the SetProperty test checks for
  // change.
  int m_nCount = 7;
  QString m_strCaption = QStringLiteral("Grüße");
  double m_fRatio = 0.25;
  bool m_bLit = false;
  QRect m_area{1, 2, 3, 4};

  // Q_INVOKABLE registers add and join with the meta-object system, so they can be called by name.
  Q_INVOKABLE int add(int a, int b) { return a + b; }
  Q_INVOKABLE QString join(const QString& a, const QString& b) { return a + b; }

 public slots:
  // A slot that raises Moved, letting a test fire the event from C++ with chosen coordinates.
  void move(int x, int y) { emit Moved(x, y); }

 signals:
  // The event; the element answers it by running its script of the same name, with x and y given
  // as variables.
  void Moved(int x, int y);
};

// Page fixture for hosted controls; it registers TestControl with the shared control factory for
// the length of each test.
class ActiveXTest : public ScriptedPageTest {
 protected:
  // The same maker is registered under a name and a class id, so m_strMadeAs tells which one a
  // page used; the plugin folder list is emptied as well.
  ActiveXTest() {
    for (const char* name : {"Test.Control", "{11111111-2222-3333-4444-555555555555}"}) {
      CControlFactory::Instance().Register(QString::fromLatin1(name), [](const QString& made, QWidget* parent, CScriptContext*) {
        auto* control = new TestControl(parent);
        control->m_strMadeAs = made;
        return control;
      });
    }
    CControlFactory::Instance().SetPluginFolders({});
  }
  // The factory is one instance for the whole program, so both names are removed again, after the
  // document holding the controls has been cleared.
  ~ActiveXTest() override {
    document.Clear();
    CControlFactory::Instance().Unregister(QStringLiteral("Test.Control"));
    CControlFactory::Instance().Unregister(QStringLiteral("{11111111-2222-3333-4444-555555555555}"));
  }

  // A page with one ActiveX element "ctl" (the keys given) and one page script "Run".
  CActiveXElement* loadControl(const std::string& keys, const std::vector<std::string>& run = {},
                               const std::string& more = {}) {
    // Builds the page text: the element's section with a fixed position and size plus the given
    // keys, then any extra sections, then one script item per entry of run.
    std::string text = "[Element_1]\ntype = ActiveX\nid = ctl\nxpos = 10\nypos = 20\nwidth = 100\nheight = 50\n" + keys +
                       "\n" + more;
    for (size_t i = 0; i < run.size(); ++i) {
      text += "[Script_1_ScriptItem_" + std::to_string(i + 1) + "]\nname = ";
      // In a run entry each ';' becomes a line break, so "GetProperty;controlId = ctl" yields
      // "name = GetProperty" followed by "controlId = ctl".
      for (const char c : run[i]) text += c == ';' ? '\n' : c;
      text += "\n";
    }
    // Items are numbered from 1, and the script's item count matches the number of run entries.
    text += "[Script_1]\nname = Run\nnumScriptItems = " + std::to_string(run.size()) + "\n";
    load("numElements = 1\nnumScripts = 1", text);
    return element<CActiveXElement>(0);
  }
  // Null when the element made no control or made one of another class, since qobject_cast returns
  // null for a failed cast.
  TestControl* control(CActiveXElement* element) { return qobject_cast<TestControl*>(element->Control()); }

  // Fires the page event Run, which runs the page script named Run.
  void run() { document.Page()->FireEvent("Run"); }
};

// With both given, the class id is used; the host takes the element's xpos, ypos, width and
// height.
TEST_F(ActiveXTest, TheClassIdWinsOverTheControlName) {
  CActiveXElement* element =
      loadControl("controlName = Test.Control\nCLSID = {11111111-2222-3333-4444-555555555555}");
  ASSERT_NE(control(element), nullptr);
  EXPECT_EQ(control(element)->m_strMadeAs, "{11111111-2222-3333-4444-555555555555}");
  EXPECT_EQ(element->Host()->geometry(), QRect(10, 20, 100, 50));
  // Names compare without regard to letter case, as ProgIDs do.
  EXPECT_NE(control(loadControl("controlName = test.CONTROL")), nullptr);
}

// The host is still made at the element's place, and property access reports UnknownProperty.
TEST_F(ActiveXTest, ANameNothingMakesLeavesAnEmptyHostThatScriptsStillReach) {
  CActiveXElement* element = loadControl("controlName = No.Such.Control",
                                         {"CallActiveXMethod;controlId = ctl;method = add;returnType = 3;"
                                          "retVariable = answer;numParameters = 0"});
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(element->Control(), nullptr);
  EXPECT_EQ(element->Host()->geometry(), QRect(10, 20, 100, 50));
  CVariant value = CVariant::i4(1);
  EXPECT_EQ(element->AccessProperty("count", value, true), propertyresult::UnknownProperty);
  EXPECT_EQ(element->GetOtherProperty("count", value), propertyresult::UnknownProperty);
  // The call does nothing; its empty answer still goes into the variable.
  setVariable("answer", CVariant::i4(5));
  run();
  // answer held an i4, so the empty answer arrives in that type as 0.
  EXPECT_EQ(valueOf("answer"), CVariant::i4(0));
}

// The event script copies its parameters x and y into seenX and seenY; afterwards x is gone again
// and no local frame is left behind.
TEST_F(ActiveXTest, AnEventRunsTheScriptOfItsNameWithItsParametersAsVariables) {
  const std::string event =
      "[Element_1_Script_1]\nname = Moved\nnumScriptItems = 2\n"
      "[Element_1_Script_1_ScriptItem_1]\nname = Modify Variable\nmainOp = Equals\ntargetVar = seenX\nsrcVar = x\n"
      "[Element_1_Script_1_ScriptItem_2]\nname = Modify Variable\nmainOp = Equals\ntargetVar = seenY\nsrcVar = y\n";
  CActiveXElement* element = loadControl("controlName = Test.Control\nnumScripts = 1", {}, event);
  setVariable("seenX", CVariant::i4(0));
  setVariable("seenY", CVariant::i4(0));
  control(element)->move(3, -4);
  EXPECT_EQ(valueOf("seenX"), CVariant::i4(3));
  EXPECT_EQ(valueOf("seenY"), CVariant::i4(-4));
  EXPECT_EQ(valueOf("x"), CVariant::string("<missing>"));
  CVariableList* frame = nullptr;
  EXPECT_EQ(document.Context().Variables().StoreFor(2, frame), itemresult::NoLocalFrame);
}

// Setting width from a script resizes both the host and the control inside it.
TEST_F(ActiveXTest, SetPropertyOfWidthResizesTheHostAtOnce) {
  CActiveXElement* element =
      loadControl("controlName = Test.Control", {"SetProperty;controlId = ctl;property = width;valueType = 3;value = 240"});
  run();
  EXPECT_EQ(element->Host()->geometry(), QRect(10, 20, 240, 50));
  EXPECT_EQ(control(element)->width(), 240);
}

struct PropertyCase {
  const char* property;
  CVariant before;  // what the variable held
  CVariant after;   // what GetProperty leaves in it
  friend void PrintTo(const PropertyCase& c, std::ostream* os) { *os << c.property; }
};

class ControlProperties : public ActiveXTest, public ::testing::WithParamInterface<PropertyCase> {};

// GetProperty replaces the variable, type and all, with the property's value; property names match
// without regard to case.
TEST_P(ControlProperties, GetPropertyStoresTheControlsValueWhateverTheVariableHeld) {
  const PropertyCase& c = GetParam();
  loadControl("controlName = Test.Control",
              {std::string("GetProperty;controlId = ctl;variableName = v;property = ") + c.property});
  setVariable("v", c.before);
  run();
  EXPECT_EQ(valueOf("v"), c.after);
}

// "Grüße" comes back as one byte per letter; the literal is split after "\xDF" so that the "e" is
// not read as another hex digit.
INSTANTIATE_TEST_SUITE_P(
    Table, ControlProperties,
    ::testing::Values(PropertyCase{"count", CVariant::string("text"), CVariant::i4(7)},
                      PropertyCase{"COUNT", CVariant(), CVariant::i4(7)},
                      PropertyCase{"caption", CVariant::i4(1), CVariant::string("Gr\xFC\xDF" "e")},
                      PropertyCase{"ratio", CVariant::boolean(true), CVariant::r8(0.25)},
                      PropertyCase{"lit", CVariant::i4(3), CVariant::boolean(false)},
                      // A type no variant holds, or a name the control lacks, leaves the variable.
                      PropertyCase{"area", CVariant::i4(3), CVariant::i4(3)},
                      PropertyCase{"nothing", CVariant::i4(3), CVariant::i4(3)}));

// multi = true takes its properties from Property sections numbered from 0, and each value is
// converted to the property's type. So text "42" sets count to 42 and 5 sets caption to "5", while
// text that is no number and any value for area leave the property as it was.
TEST_F(ActiveXTest, SetPropertyConvertsToTheControlsTypeOrLeavesItAlone) {
  CActiveXElement* element = loadControl(
      "controlName = Test.Control",
      {"SetProperty;controlId = ctl;multi = true"},
      "[Script_1_ScriptItem_1_Property_0]\nproperty = count\nvalueType = 8\nvalue = 42\n"
      "[Script_1_ScriptItem_1_Property_1]\nproperty = ratio\nvalueType = 8\nvalue = not a number\n"
      "[Script_1_ScriptItem_1_Property_2]\nproperty = caption\nvalueType = 3\nvalue = 5\n"
      "[Script_1_ScriptItem_1_Property_3]\nproperty = area\nvalueType = 3\nvalue = 5\n");
  run();
  EXPECT_EQ(control(element)->m_nCount, 42);
  EXPECT_EQ(control(element)->m_fRatio, 0.25);
  EXPECT_EQ(control(element)->m_strCaption, "5");
  EXPECT_EQ(control(element)->m_area, QRect(1, 2, 3, 4));
}

// One CallActiveXMethod case; code is the result the item reports through the trace.
struct CallCase {
  const char* keys;    // of the CallActiveXMethod item
  const char* params;  // its parameter sections, "%s" standing for the item's section
  CVariant before;     // what "r" held
  CVariant after;
  int code;
  friend void PrintTo(const CallCase& c, std::ostream* os) { *os << c.keys; }
};

class MethodCalls : public ActiveXTest, public ::testing::WithParamInterface<CallCase> {};

// The rows use word for expansion, name inside it, and five as a parameter.
TEST_P(MethodCalls, PassParametersInOrderAndKeepTheAnswerInTheVariablesType) {
  const CallCase& c = GetParam();
  std::string params = c.params;
  // Replaces every "%s", so rows can name parameter sections without spelling out the item's
  // section.
  for (size_t at; (at = params.find("%s")) != std::string::npos;) params.replace(at, 2, "Script_1_ScriptItem_1");
  loadControl("controlName = Test.Control", {std::string("CallActiveXMethod;") + c.keys}, params);
  setVariable("r", c.before);
  setVariable("word", CVariant::string("|name|!"));
  setVariable("name", CVariant::string("Ann"));
  setVariable("five", CVariant::i4(5));
  int code = -1;
  // The trace keeps the last item result; -1 stays when no item reports one.
  document.Context().SetTrace([&code](const CScriptItem&, int result) { code = result; });
  run();
  EXPECT_EQ(code, c.code);
  EXPECT_EQ(valueOf("r"), c.after);
}

// Parameter 0 is the constant 30; parameter 1 names the variable five and also has a constant 1,
// and the rows' 35 shows the variable wins over the constant.
const char* const kTwoNumbers =
    "[%s_Param_0]\nconstValue = 30\n"
    "[%s_Param_1]\nvarName = five\nconstValue = 1\n";

// Worked rows: 30 + 5 = 35, stored as "35" when r held text. "|name|!" expands to "Ann!" and joins
// with "?" to "Ann!?". "ab" does not convert to a boolean, so r keeps false. A missing element
// gives TargetMissing even with a parameter count of 2000000000, and r keeps 9.
INSTANTIATE_TEST_SUITE_P(
    Table, MethodCalls,
    ::testing::Values(
        CallCase{"controlId = ctl;method = add;returnType = 3;retVariable = r;numParameters = 2", kTwoNumbers,
                 CVariant::i4(0), CVariant::i4(35), 0},
        // The answer takes the variable's type.
        CallCase{"controlId = ctl;method = ADD;returnType = 3;retVariable = r;numParameters = 2", kTwoNumbers,
                 CVariant::string(""), CVariant::string("35"), 0},
        // A string variable is expanded; the order of the parameters stays.
        CallCase{"controlId = ctl;method = join;returnType = 8;retVariable = r;numParameters = 2",
                 "[%s_Param_0]\nvarName = word\n[%s_Param_1]\nconstValue = ?\n", CVariant::string(""),
                 CVariant::string("Ann!?"), 0},
        // Void, no variable, or an answer that does not convert: nothing is kept.
        CallCase{"controlId = ctl;method = add;returnType = 24;retVariable = r;numParameters = 2", kTwoNumbers,
                 CVariant::i4(0), CVariant::i4(0), 0},
        CallCase{"controlId = ctl;method = join;returnType = 8;retVariable = r;numParameters = 2",
                 "[%s_Param_0]\nconstValue = a\n[%s_Param_1]\nconstValue = b\n", CVariant::boolean(false),
                 CVariant::boolean(false), 0},
        // Wrong count or types: the call does nothing and its empty answer is kept;
        // QObject's own members are not the control's.
        CallCase{"controlId = ctl;method = add;returnType = 3;retVariable = r;numParameters = 1", kTwoNumbers,
                 CVariant::i4(9), CVariant::i4(0), 0},
        CallCase{"controlId = ctl;method = add;returnType = 3;retVariable = r;numParameters = 2",
                 "[%s_Param_0]\nconstValue = x\n[%s_Param_1]\nconstValue = y\n", CVariant::i4(9), CVariant::i4(0), 0},
        CallCase{"controlId = ctl;method = deleteLater;returnType = 24;numParameters = 0", "", CVariant::i4(9),
                 CVariant::i4(9), 0},
        CallCase{"controlId = other;method = add;returnType = 3;retVariable = r;numParameters = 2000000000",
                 kTwoNumbers, CVariant::i4(9), CVariant::i4(9), itemresult::TargetMissing}));

// An element without a hosted control, here a Text element, is reported as a missing target.
TEST_F(ActiveXTest, CallActiveXMethodRefusesElementsThatHostNoControl) {
  load("numElements = 1\nnumScripts = 1",
       "[Element_1]\ntype = Text\nid = label\n"
       "[Script_1]\nname = Run\nnumScriptItems = 1\n"
       "[Script_1_ScriptItem_1]\nname = CallActiveXMethod\ncontrolId = label\nmethod = add\n");
  int code = -1;
  document.Context().SetTrace([&code](const CScriptItem&, int result) { code = result; });
  run();
  EXPECT_EQ(code, itemresult::TargetMissing);
}

// Through the external object, ExecuteScript, matched without regard to case, runs a page script
// by name. A non-string argument is a type mismatch, while no argument, null or an unknown name
// return Ok and run nothing, as calls staying at 2 shows. Close asks the window commands to close
// exactly once.
TEST_F(ActiveXTest, TheExternalObjectRunsPageScriptsAndClosesTheWindow) {
  load("numScripts = 1",
       "[Script_1]\nname = Hello\nnumScriptItems = 1\n"
       "[Script_1_ScriptItem_1]\nname = Modify Variable\nmainOp = Plus\ntargetVar = calls\nvalue = 1\nvalueType = 3\n");
  setVariable("calls", CVariant::i4(0));
  EXPECT_EQ(CExternalObject::Invoke(&document.Context(), "ExecuteScript", {QStringLiteral("Hello")}), externalresult::Ok);
  EXPECT_EQ(CExternalObject::Invoke(&document.Context(), "executescript", {QStringLiteral("Hello")}), externalresult::Ok);
  EXPECT_EQ(valueOf("calls"), CVariant::i4(2));
  // Wrong types, no argument or null, names it lacks.
  EXPECT_EQ(CExternalObject::Invoke(&document.Context(), "ExecuteScript", {42}), externalresult::TypeMismatch);
  EXPECT_EQ(CExternalObject::Invoke(&document.Context(), "ExecuteScript", {}), externalresult::Ok);
  EXPECT_EQ(CExternalObject::Invoke(&document.Context(), "ExecuteScript", {QVariant()}), externalresult::Ok);
  EXPECT_EQ(CExternalObject::Invoke(&document.Context(), "ExecuteScript", {QStringLiteral("NoSuchScript")}), externalresult::Ok);
  EXPECT_EQ(CExternalObject::Invoke(&document.Context(), "Navigate", {}), externalresult::NotImplemented);
  EXPECT_EQ(valueOf("calls"), CVariant::i4(2));
  EXPECT_EQ(commands.closes, 0);
  EXPECT_EQ(CExternalObject::Invoke(&document.Context(), "Close", {}), externalresult::Ok);
  EXPECT_EQ(commands.closes, 1);
}

}  // namespace

#include "ActiveXTest.moc"
