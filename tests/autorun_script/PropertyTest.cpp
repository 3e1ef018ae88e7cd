/*
 * Tests property access on scriptable objects. A table of cases calls AccessProperty on a test
 * element directly and checks three things: the returned code, the variant afterwards, and whether
 * Refresh ran. Fixture tests then drive the GetProperty and SetProperty script items against
 * elements registered by id. TestElement exposes a static table from lower-case names to its
 * fields, and the lookups of "XPOS" and "TEXT" show that name matching ignores case. Names outside
 * the table reach the PutOtherProperty and GetOtherProperty hooks.
 */
#include "ScriptFixture.h"

using namespace autorun;

namespace {

using V = CVariant;

// An element with one property of every kind.
class TestElement : public CScriptableObject {
 public:
  // Starting values the get cases expect back: width 10, color 0xFF00FF, text "hello",
  // transparency 0.5.
  int m_nWidth = 10;
  std::uint32_t m_crColor = 0xFF00FF;
  bool m_bVisible = true;
  std::string m_strText = "hello";
  double m_fTransparency = 0.5;
  // Counts Refresh calls: one per successful table put, none for gets, failures or puts handled by
  // PutOtherProperty.
  int m_nRefreshes = 0;
  // Answer of both fallback hooks; while it is 1 the table expects an unknown get to return 0 and
  // an unknown put to return 3, and once set to 0 a fallback put returns 0.
  int m_nOtherAnswer = 1;
  // Last name handed to a fallback hook; the parameterized test reads it being empty as the sign
  // that a put went through the table.
  std::string m_strOtherName;

  void Refresh() override { ++m_nRefreshes; }
  // Receives puts of names missing from the table, records the name with its case kept and answers
  // m_nOtherAnswer.
  int PutOtherProperty(const std::string& name, const CVariant&) override {
    m_strOtherName = name;
    return m_nOtherAnswer;
  }
  int GetOtherProperty(const std::string& name, CVariant&) override {
    m_strOtherName = name;
    return m_nOtherAnswer;
  }

 protected:
  // A function-local static built once and shared by every TestElement; each accessor takes the
  // object and returns a pointer to one field, "xpos" reaching the base member m_nXPos and the
  // rest downcasting through self.
  std::span<const CProperty> Properties() const override {
    static const CProperty table[] = {
        {"xpos", [](CScriptableObject& o) -> PropertyField { return &o.m_nXPos; }},
        {"width", [](CScriptableObject& o) -> PropertyField { return &self(o).m_nWidth; }},
        {"color", [](CScriptableObject& o) -> PropertyField { return &self(o).m_crColor; }},
        {"visible", [](CScriptableObject& o) -> PropertyField { return &self(o).m_bVisible; }},
        {"text", [](CScriptableObject& o) -> PropertyField { return &self(o).m_strText; }},
        {"bgTransparency", [](CScriptableObject& o) -> PropertyField { return &self(o).m_fTransparency; }},
    };
    return table;
  }

 private:
  // The downcast holds because these accessors are only listed in TestElement's own table.
  static TestElement& self(CScriptableObject& o) { return static_cast<TestElement&>(o); }
};

// One row of the access table: the property name, put or get, the variant passed in, the expected
// code and the expected variant afterwards.
struct AccessCase {
  const char* name;
  bool put;
  CVariant value;
  int result;
  CVariant after;  // the variant after the call
  // Names each instance as, say, "put width" or "get xpos" in gtest's output.
  friend void PrintTo(const AccessCase& c, std::ostream* os) { *os << (c.put ? "put " : "get ") << c.name; }
};

class PropertyAccess : public ::testing::TestWithParam<AccessCase> {};

TEST_P(PropertyAccess, ChecksTypesAndAnswersWithCodes) {
  const AccessCase& c = GetParam();
  // A fresh element per row, with xpos set to 12 so gets of xpos have a known answer.
  TestElement element;
  element.m_nXPos = 12;
  CVariant value = c.value;
  EXPECT_EQ(element.AccessProperty(c.name, value, c.put), c.result);
  EXPECT_EQ(value, c.after);
  // A refresh is expected only when a put returns 0 without reaching a fallback hook.
  EXPECT_EQ(element.m_nRefreshes, c.put && c.result == 0 && element.m_strOtherName.empty() ? 1 : 0);
}

// A get must pass a variant of the property's own type, or it fails with 6 and the variant is left
// as passed; an empty variant fails too. Unsigned color and bool visible come back as i4 (0xFF00FF
// and 1). A put of the text "99" into the integer width also fails with 6.
INSTANTIATE_TEST_SUITE_P(
    Table, PropertyAccess,
    ::testing::Values(AccessCase{"xpos", false, V(), 6, V()},  // a get needs the property's type
                      AccessCase{"xpos", false, V::i4(0), 0, V::i4(12)},
                      AccessCase{"XPOS", false, V::i4(0), 0, V::i4(12)},
                      AccessCase{"xpos", false, V::i2(0), 6, V::i2(0)},
                      AccessCase{"color", false, V::ui4(0), 0, V::i4(0xFF00FF)},
                      AccessCase{"color", false, V::i4(0), 6, V::i4(0)},
                      AccessCase{"visible", false, V::boolean(false), 0, V::i4(1)},
                      AccessCase{"text", false, V::string(""), 0, V::string("hello")},
                      AccessCase{"bgTransparency", false, V::r8(0), 0, V::r8(0.5)},
                      AccessCase{"width", true, V::i4(99), 0, V::i4(99)},
                      AccessCase{"width", true, V::string("99"), 6, V::string("99")},
                      AccessCase{"unknown", false, V::i4(3), 0, V::i4(3)},
                      AccessCase{"unknown", true, V::i4(3), 3, V::i4(3)}));

// Each put stores into the field and refreshes once, so three puts give three refreshes; "TEXT"
// reaching m_strText shows puts also match names regardless of case.
TEST(PropertyAccess, PutsStoreTheValueAndRefresh) {
  TestElement element;
  CVariant visible = V::boolean(false), color = V::ui4(0x00FF00), text = V::string("new");
  EXPECT_EQ(element.AccessProperty("visible", visible, true), 0);
  EXPECT_EQ(element.AccessProperty("color", color, true), 0);
  EXPECT_EQ(element.AccessProperty("TEXT", text, true), 0);
  EXPECT_FALSE(element.m_bVisible);
  EXPECT_EQ(element.m_crColor, 0x00FF00u);
  EXPECT_EQ(element.m_strText, "new");
  EXPECT_EQ(element.m_nRefreshes, 3);

  element.m_nOtherAnswer = 0;  // a hosted control took the property
  // "Caption" is not in the table, so the hook records it as written and its answer of 0 becomes
  // the put's result.
  EXPECT_EQ(element.AccessProperty("Caption", text, true), 0);
  EXPECT_EQ(element.m_strOtherName, "Caption");
}

// A plain CScriptableObject answers 1 to both a get and a put of xpos, although xpos is a member
// of the base.
TEST(PropertyAccess, ObjectsWithoutATableAnswerOne) {
  CScriptableObject page;
  CVariant value = V::i4(1);
  EXPECT_EQ(page.AccessProperty("xpos", value, false), 1);
  EXPECT_EQ(page.AccessProperty("xpos", value, true), 1);
}

class PropertyItems : public ScriptTest {
 protected:
  // Registers the test element as "logo" with xpos 40, and a plain CElement as "plain" to serve as
  // a target without properties.
  PropertyItems() {
    element.m_nXPos = 40;
    context.Ids().Register("logo", &element);
    context.Ids().Register("plain", &plain);
  }
  TestElement element;
  CElement plain;
};

// fresh is created empty and fails the type check, so it stays empty; pos is an i4 and receives
// 40; the unknown property nosuch answers 0, so the script goes on to the mark.
TEST_F(PropertyItems, GetPropertyNeedsAVariableOfThePropertyType) {
  setVariable("pos", V::i4(0));
  run({"GetProperty;controlId = logo;property = xpos;variableName = fresh",
       "GetProperty;controlId = logo;property = xpos;variableName = pos",
       "GetProperty;controlId = logo;property = nosuch;variableName = pos", mark("done")});
  EXPECT_EQ(valueOf("fresh"), V());  // created empty, left empty
  EXPECT_EQ(valueOf("pos"), V::i4(40));
  EXPECT_EQ(MarkItem::log, std::vector<std::string>{"done"});
}

TEST_F(PropertyItems, MissingOrUnscriptableTargetsStopTheScript) {
  // Each item alone stops the script before its mark: an unknown or empty id, the plain element,
  // or scope 2 while no local frame is pushed.
  for (const char* item : {"GetProperty;controlId = nobody;variableName = v",
                           "GetProperty;controlId = plain;variableName = v", "GetProperty;controlId = logo;scope = 2",
                           "SetProperty;controlId = nobody;property = width", "SetProperty;controlId = ;property = width",
                           "SetProperty;controlId = plain;property = width"}) {
    EXPECT_TRUE(run({item, mark("after")}).empty()) << item;
  }
}

// Traces: w "250" put as valueType 3 gives 250; name "|who|!" is expanded to "you!" before the
// put, and a literal value expands too; a missing variable falls back to the value key, where 0x20
// reads as 32; with neither key the integer 0 is put.
TEST_F(PropertyItems, SetPropertyPutsLiteralsAndConvertedVariables) {
  setVariable("w", V::string("250"));
  setVariable("name", V::string("|who|!"));
  setVariable("who", V::string("you"));
  run({"SetProperty;controlId = logo;property = width;variableName = w;valueType = 3", mark("1")});
  EXPECT_EQ(element.m_nWidth, 250);
  run({"SetProperty;controlId = logo;property = text;variableName = name;valueType = 8", mark("2")});
  EXPECT_EQ(element.m_strText, "you!");
  run({"SetProperty;controlId = logo;property = text;valueType = 8;value = hi |who|", mark("3")});
  EXPECT_EQ(element.m_strText, "hi you");
  run({"SetProperty;controlId = logo;property = xpos;variableName = missing;valueType = 3;value = 0x20", mark("4")});
  EXPECT_EQ(element.m_nXPos, 32);
  run({"SetProperty;controlId = logo;property = width", mark("5")});  // the default value: integer 0
  EXPECT_EQ(element.m_nWidth, 0);
  // Only "5" is logged because run clears the log before each script; the five successful puts
  // refreshed once each.
  EXPECT_EQ(MarkItem::log, std::vector<std::string>{"5"});
  EXPECT_EQ(element.m_nRefreshes, 5);

  setVariable("bad", V::string("abc"));
  // A text that cannot convert to the requested type stops the script.
  EXPECT_TRUE(run({"SetProperty;controlId = logo;property = width;variableName = bad;valueType = 3", mark("x")}).empty());
}

TEST_F(PropertyItems, MultiSetPropertyEndsAtTheFirstEntryWithoutProperty) {
  // With multi set, entries Property_0, Property_1 and so on are put in order up to the first
  // without a property key; Property_3 after that gap is not applied, so text keeps "hello".
  loadPage(
      "[Script_1]\nname = Run\nnumScriptItems = 1\n"
      "[Script_1_ScriptItem_1]\nname = SetProperty\ncontrolId = logo\nmulti = true\n"
      "[Script_1_ScriptItem_1_Property_0]\nproperty = width\nvalueType = 3\nvalue = 7\n"
      "[Script_1_ScriptItem_1_Property_1]\nproperty = visible\nvalueType = 11\nvalue = False\n"
      "[Script_1_ScriptItem_1_Property_2]\nvalue = no property\n"
      "[Script_1_ScriptItem_1_Property_3]\nproperty = text\nvalue = never\n",
      1);
  page->FireEvent("Run");
  EXPECT_EQ(element.m_nWidth, 7);
  EXPECT_FALSE(element.m_bVisible);
  EXPECT_EQ(element.m_strText, "hello");
}

}  // namespace
