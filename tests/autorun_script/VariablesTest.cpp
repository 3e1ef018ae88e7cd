/*
 * Tests variables and the items that use them. Covered are lookup order across scope 0, the local
 * frame and scope 1, StoreFor's error codes, built-in variables and expansion of |name|
 * references. The SetVariable, Create Variable and Modify Variable items are checked for their
 * conversions, registry reads and failure codes. The remaining tests check IF/WHILE comparisons by
 * the left operand's type, the text length ceiling and file-search conditions. setVariable writes
 * through StoreFor and FindOrCreate, and valueOf reads through Lookup, showing "<missing>" when
 * nothing is found.
 */
#include <cmath>
#include <filesystem>
#include <fstream>

#include "FakeRegistry.h"
#include "ScriptFixture.h"

using namespace autorun;

namespace {

using V = CVariant;

// Lookup tries scope 1, then the pushed local frame, then scope 0, so a name in scope 1 hides the
// others even when scope 0 is written later.
TEST_F(ScriptTest, LookupPrefersScopeOneThenTheLocalFrameThenScopeZero) {
  setVariable("x", V::string("zero"), 0);
  EXPECT_EQ(valueOf("x"), V::string("zero"));
  context.Variables().PushFrame({{"x", V::string("local")}});
  EXPECT_EQ(valueOf("x"), V::string("local"));
  setVariable("x", V::string("one"), 1);
  EXPECT_EQ(valueOf("x"), V::string("one"));
  setVariable("x", V::string("zero again"), 0);  // invisible behind scope 1
  EXPECT_EQ(valueOf("x"), V::string("one"));
  context.Variables().PopFrame();
  // After PopFrame the lowercase x would still resolve to scope 1; the uppercase X finds nothing.
  EXPECT_EQ(valueOf("X"), V::string("<missing>"));  // names are case-sensitive
}

// Scope 2 is the local frame and fails with NoLocalFrame while none is pushed; 3 and -1 are
// unknown scopes.
TEST_F(ScriptTest, StoreForReportsMissingFramesAndUnknownScopes) {
  CVariableList* store = nullptr;
  EXPECT_EQ(context.Variables().StoreFor(2, store), itemresult::NoLocalFrame);
  EXPECT_EQ(context.Variables().StoreFor(3, store), itemresult::UnknownScope);
  EXPECT_EQ(context.Variables().StoreFor(-1, store), itemresult::UnknownScope);
}

TEST_F(ScriptTest, BuiltInsOfTheFirstLoadStayInForce) {
  // The first AddBuiltIns puts NULL, CD_ROOT, WIN, SYS, APPPATH, TRUE and FALSE at the front of
  // scope 0; the second call leaves APPPATH at the first call's "D:\\demo\\".
  context.Variables().AddBuiltIns({"D:\\", "C:\\WINDOWS\\", "C:\\WINDOWS\\SYSTEM\\", "D:\\demo\\"});
  context.Variables().AddBuiltIns({"E:\\", "W\\", "S\\", "E:\\other\\"});
  std::vector<std::string> names;
  for (const CVariable& v : context.Variables().Scope0()) names.push_back(v.m_strName);
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 7),
            (std::vector<std::string>{"NULL", "CD_ROOT", "WIN", "SYS", "APPPATH", "TRUE", "FALSE"}));
  EXPECT_EQ(valueOf("APPPATH"), V::string("D:\\demo\\"));
  // TRUE is the integer 1 and NULL an empty variant.
  EXPECT_EQ(valueOf("TRUE"), V::i4(1));
  EXPECT_EQ(valueOf("NULL"), V());
}

// A text and its expected expansion; Expand returns an optional, and an empty one would show as
// "<too long>".
struct ExpandCase {
  const char* text;
  const char* expanded;
  friend void PrintTo(const ExpandCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }
};

class ExpandReferences : public ScriptTest, public ::testing::WithParamInterface<ExpandCase> {};

TEST_P(ExpandReferences, ReplaceStringVariablesOnly) {
  // who and bars hold text, n an integer, and the empty name holds "EMPTY".
  setVariable("who", V::string("World"));
  setVariable("n", V::i4(5));
  setVariable("bars", V::string("|who|"));
  setVariable("", V::string("EMPTY"));
  EXPECT_EQ(context.Variables().Expand(GetParam().text).value_or("<too long>"), GetParam().expanded);
}

// Only text variables are substituted: |n| and unknown names stay as written. Inserted text is not
// scanned again, so "|bars|" gives "|who|". In "|missing|who|" the bar that closed the unknown
// name starts no new reference, so the whole text stays.
INSTANTIATE_TEST_SUITE_P(Table, ExpandReferences,
                         ::testing::Values(ExpandCase{"Hello |who|!", "Hello World!"},
                                           ExpandCase{"|who| and |who|", "World and World"},
                                           ExpandCase{"single | bar", "single | bar"},
                                           ExpandCase{"|n| stays", "|n| stays"},
                                           ExpandCase{"|missing| stays", "|missing| stays"},
                                           ExpandCase{"|bars|", "|who|"},  // inserted text is not scanned again
                                           ExpandCase{"|missing|who|", "|missing|who|"},
                                           ExpandCase{"||", "||"}, ExpandCase{"|||", "EMPTY|"},
                                           ExpandCase{"a|", "a|"}));

TEST_F(ScriptTest, SetVariableStoresConvertsAndExpands) {
  // Traces: who becomes "World" with no valueType. Create Variable with scope 1 stores "Hello
  // World" as scope 1's only entry. valueType 3 reads "0x10" as i4(16), valueType 11 reads "True"
  // as boolean true, and a valueType without a value stores an empty variant.
  run({"SetVariable;varName = who;value = World",
       "Create Variable;varName = greeting;value = Hello |who|;scope = 1",
       "SetVariable;varName = count;valueType = 3;value = 0x10",
       "SetVariable;varName = flag;valueType = 11;value = True",
       "SetVariable;varName = nothing;valueType = 3",
       mark("done")});
  EXPECT_EQ(valueOf("greeting"), V::string("Hello World"));
  EXPECT_EQ(context.Variables().Scope1().size(), 1u);
  EXPECT_EQ(valueOf("count"), V::i4(16));
  EXPECT_EQ(valueOf("flag"), V::boolean(true));
  EXPECT_EQ(valueOf("nothing"), V());
  EXPECT_EQ(MarkItem::log, std::vector<std::string>{"done"});
}

TEST_F(ScriptTest, VariableItemsStopTheScriptWithTheirCodes) {
  // Each item stops the script: scope 2 without a frame, unknown scope 7, a missing target, or a
  // missing source.
  for (const std::string& failing : {std::string("SetVariable;varName = x;scope = 2"),
                                     std::string("SetVariable;varName = x;scope = 7"),
                                     std::string("Modify Variable;mainOp = Equals;targetVar = missing"),
                                     std::string("Modify Variable;mainOp = Equals;targetVar = NULL;srcVar = missing")}) {
    // Makes NULL exist, so the last item fails on its missing source rather than its target.
    context.Variables().AddBuiltIns({});
    EXPECT_TRUE(run({failing, mark("after")}).empty()) << failing;
  }
  // With a frame pushed, scope 2 stores into it and the script goes on.
  context.Variables().PushFrame({});
  EXPECT_EQ(run({"SetVariable;varName = local;scope = 2;value = v", mark("after")}),
            std::vector<std::string>{"after"});
  EXPECT_EQ(valueOf("local"), V::string("v"));
}

TEST_F(ScriptTest, SetVariableReadsTheRegistry) {
  // flag = registry reads the named value under the key and expands references in it. A
  // 260-character value or a missing key stores an empty variant, and the value key "x" is not
  // used instead.
  FakeRegistry registry;
  registry.setString("Software\\Vexo", "Path", "D:\\|who|");
  registry.setString("Software\\Vexo", "Long", std::string(260, 'x'));
  context.SetRegistry(&registry);
  setVariable("who", V::string("demo"));
  run({"SetVariable;varName = path;flag = registry;registryKey = Software\\Vexo;registryValueName = Path",
       "SetVariable;varName = long;flag = registry;registryKey = Software\\Vexo;registryValueName = Long",
       "SetVariable;varName = gone;flag = registry;registryKey = Software\\None;registryValueName = Path;value = x"});
  EXPECT_EQ(valueOf("path"), V::string("D:\\demo"));
  EXPECT_EQ(valueOf("long"), V());  // too long for the value buffer: unreadable
  EXPECT_EQ(valueOf("gone"), V());
}

// One Modify Variable case: t's starting value, the keys after targetVar, the source s and t's
// expected value.
struct ModifyCase {
  const char* what;
  CVariant target;
  std::string item;  // keys after "Modify Variable;targetVar = t;"
  CVariant source;   // the variable "s"
  CVariant result;
  friend void PrintTo(const ModifyCase& c, std::ostream* os) { *os << c.what; }
};

class ModifyVariable : public ScriptTest, public ::testing::WithParamInterface<ModifyCase> {};

// Every case, even one that leaves t unchanged, lets the script go on to the mark.
TEST_P(ModifyVariable, ComputesOnTheTarget) {
  const ModifyCase& c = GetParam();
  setVariable("t", c.target);
  setVariable("s", c.source);
  setVariable("who", V::string("you"));
  run({"Modify Variable;targetVar = t;" + c.item, mark("after")});
  EXPECT_EQ(valueOf("t"), c.result) << c.what;
  EXPECT_EQ(MarkItem::log, std::vector<std::string>{"after"}) << c.what;
}

// Text plus an integer appends "5", and integer division truncates toward zero, so -7/2 gives -3.
// Division by zero leaves integers unchanged but gives infinity for doubles. Text operands convert
// to the target type, so "41" plus 1 gives 42. i4 and i2 sums wrap, while an intValue adds in 16
// bits and keeps its high word: 0x1FFFF plus 1 gives 0x10000. Equals with an unconvertible
// constant turns the target into that text. Booleans, minus on text and lower-case "plus" leave
// the target, and without valueType the value key reads as empty text.
INSTANTIATE_TEST_SUITE_P(
    Table, ModifyVariable,
    ::testing::Values(
        ModifyCase{"text plus integer", V::string("Score: "), "mainOp = Plus;srcVar = s", V::i4(5), V::string("Score: 5")},
        ModifyCase{"7 plus 5", V::i4(7), "mainOp = Plus;srcVar = s", V::i4(5), V::i4(12)},
        ModifyCase{"7 divided by 2", V::i4(7), "mainOp = Divide;srcVar = s", V::i4(2), V::i4(3)},
        ModifyCase{"-7 divided by 2 truncates", V::i4(-7), "mainOp = Divide;srcVar = s", V::i4(2), V::i4(-3)},
        ModifyCase{"division by zero leaves the target", V::i4(7), "mainOp = Divide;srcVar = s", V::i4(0), V::i4(7)},
        ModifyCase{"16-bit division by zero", V::i2(7), "mainOp = Divide;srcVar = s", V::i2(0), V::i2(7)},
        ModifyCase{"minus", V::i4(7), "mainOp = Minus;valueType = 3;value = 10", {}, V::i4(-3)},
        ModifyCase{"times a constant", V::i4(6), "mainOp = Times;valueType = 3;value = 7", {}, V::i4(42)},
        ModifyCase{"text operand changed to the target type", V::i4(1), "mainOp = Plus;srcVar = s", V::string("41"), V::i4(42)},
        ModifyCase{"32-bit wrap", V::i4(2147483647), "mainOp = Plus;valueType = 3;value = 1", {}, V::i4(INT32_MIN)},
        ModifyCase{"16-bit wrap", V::i2(32767), "mainOp = Plus;valueType = 3;value = 1", {}, V::i2(-32768)},
        ModifyCase{"int adds as 16 bits, keeping the high word", V::intValue(0x1FFFF), "mainOp = Plus;valueType = 3;value = 1", {}, V::intValue(0x10000)},
        ModifyCase{"doubles", V::r8(1.5), "mainOp = Times;srcVar = s", V::r8(3), V::r8(4.5)},
        ModifyCase{"double division by zero", V::r8(1), "mainOp = Divide;srcVar = s", V::r8(0), V::r8(INFINITY)},
        ModifyCase{"floats", V::r4(1.5f), "mainOp = Minus;srcVar = s", V::r4(0.5f), V::r4(1.0f)},
        ModifyCase{"equals takes the operand", V::i4(1), "mainOp = Equals;srcVar = s", V::string("9"), V::i4(9)},
        ModifyCase{"equals with a constant that cannot convert", V::i4(1), "mainOp = Equals;valueType = 8;value = abc", {}, V::string("abc")},
        ModifyCase{"booleans do not add", V::boolean(true), "mainOp = Plus;srcVar = s", V::boolean(true), V::boolean(true)},
        ModifyCase{"no minus on text", V::string("ab"), "mainOp = Minus;srcVar = s", V::string("a"), V::string("ab")},
        ModifyCase{"unknown operation", V::i4(1), "mainOp = plus;srcVar = s", V::i4(5), V::i4(1)},
        ModifyCase{"text result is expanded", V::string("hi "), "mainOp = Plus;valueType = 8;value = |who|", {}, V::string("hi you")},
        ModifyCase{"no valueType: the empty text", V::string("x"), "mainOp = Plus;value = ignored", {}, V::string("x")}));

// Unlike a constant, a source variable that cannot convert to the target type stops the script.
TEST_F(ScriptTest, AnUnconvertibleSourceStopsTheScript) {
  setVariable("t", V::i4(1));
  setVariable("s", V::string("abc"));
  EXPECT_TRUE(run({"Modify Variable;mainOp = Equals;targetVar = t;srcVar = s", mark("after")}).empty());
}

// One condition case: the left variable L, the keys after leftName, and whether the condition
// should hold.
struct ConditionCase {
  const char* what;
  CVariant left;
  std::string keys;  // after "IF/WHILE Statement;leftName = L;"
  bool holds;
  friend void PrintTo(const ConditionCase& c, std::ostream* os) { *os << c.what; }
};

class Conditions : public ScriptTest, public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(Conditions, CompareByTheLeftType) {
  // R holds the text "7" for the rightName cases; the marks show which branch ran.
  const ConditionCase& c = GetParam();
  setVariable("L", c.left);
  setVariable("R", V::string("7"));
  const auto ran = run({"IF/WHILE Statement;leftName = L;" + c.keys, mark("yes"), kElse, mark("no"), kEndIf});
  EXPECT_EQ(ran, std::vector<std::string>{c.holds ? "yes" : "no"}) << c.what;
}

// The rows name the operators: 0 (also the default) holds when the left is zero, 1 when non-zero,
// 2 to 6 are equal, less, less or equal, greater and greater or equal, and 9 is false. Integers
// are tested in their low 16 bits, so 65536 counts as zero and intValue 65537 is less than 2.
// constValue wins over rightName, ui4 compares as a double so 4 exceeds 3.5, and an empty left is
// both less and greater than 1.
INSTANTIATE_TEST_SUITE_P(
    Table, Conditions,
    ::testing::Values(
        ConditionCase{"boolean true is non-zero", V::boolean(true), "operator = 1", true},
        ConditionCase{"65536 has a zero low word", V::i4(65536), "operator = 0", true},
        ConditionCase{"default operator tests for zero", V::i4(3), "", false},
        ConditionCase{"equal integers", V::i4(5), "constValue = 5;operator = 2", true},
        ConditionCase{"less", V::i4(5), "constValue = 7;operator = 3", true},
        ConditionCase{"less or equal", V::i4(7), "constValue = 7;operator = 4", true},
        ConditionCase{"greater", V::i4(5), "constValue = 7;operator = 5", false},
        ConditionCase{"greater or equal", V::i4(8), "constValue = 7;operator = 6", true},
        ConditionCase{"right side from a variable", V::i4(7), "rightName = R;operator = 2", true},
        ConditionCase{"constValue wins over rightName", V::i4(7), "constValue = 1;rightName = R;operator = 2", false},
        ConditionCase{"a missing right variable is empty, that is 0", V::i4(0), "rightName = none;operator = 2", true},
        ConditionCase{"equal-length strings are never greater", V::string("b"), "constValue = a;operator = 5", false},
        ConditionCase{"a longer string can be greater", V::string("ab"), "constValue = a;operator = 5", true},
        ConditionCase{"a shorter string with lower bytes is less", V::string("a"), "constValue = bc;operator = 3", true},
        ConditionCase{"a prefix is not less", V::string("a"), "constValue = ab;operator = 3", false},
        ConditionCase{"equal strings", V::string("abc"), "constValue = abc;operator = 2", true},
        ConditionCase{"strings are case-sensitive", V::string("abc"), "constValue = ABC;operator = 2", false},
        ConditionCase{"unsigned 16-bit compares as integers", V::ui2(5), "constValue = 5;operator = 2", true},
        ConditionCase{"unsigned 32-bit compares as doubles", V::ui4(4), "constValue = 3.5;operator = 5", true},
        ConditionCase{"a right side that cannot convert is false", V::i4(5), "constValue = abc;operator = 1", false},
        ConditionCase{"empty values are less than anything", V(), "constValue = 1;operator = 3", true},
        ConditionCase{"empty values are greater too", V(), "constValue = 1;operator = 5", true},
        ConditionCase{"16-bit integers compare as 16 bits", V::intValue(65537), "constValue = 2;operator = 3", true},
        ConditionCase{"unknown operator", V::i4(5), "constValue = 5;operator = 9", false}));

// An item that would make a text longer than the ceiling fails and leaves
// its variable as it was.
TEST_F(ScriptTest, TextsDoNotGrowBeyondTheCeiling) {
  // One past half the ceiling, so any doubling of s exceeds kMaxText.
  const std::string half(CVariableStores::kMaxText / 2 + 1, 'x');
  const struct {
    const char* name;
    std::string item;
    const char* variable;
  } cases[] = {
      {"appending", "Modify Variable;mainOp = Plus;targetVar = s;srcVar = s", "s"},
      {"references in a new value", "SetVariable;varName = t;valueType = 8;value = |s||s|", "t"},
      {"references in a modified value",
       "Modify Variable;mainOp = Plus;targetVar = t;valueType = 8;value = |s||s|", "t"},
  };
  // Each case resets s and t, then expects the script to stop before its mark and the variable to
  // keep its value.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    setVariable("s", V::string(half));
    setVariable("t", V::string("t"));
    const V before = valueOf(c.variable);
    EXPECT_EQ(run({c.item, mark("after")}), std::vector<std::string>{});
    EXPECT_EQ(valueOf(c.variable), before);
  }
  // Up to the ceiling a text grows as usual.
  setVariable("s", V::string(std::string(CVariableStores::kMaxText / 2, 'x')));
  // Doubling exactly half reaches the ceiling and is accepted.
  EXPECT_EQ(run({"Modify Variable;mainOp = Plus;targetVar = s;srcVar = s", mark("after")}),
            std::vector<std::string>{"after"});
  EXPECT_EQ(valueOf("s").text().size(), CVariableStores::kMaxText);
}

TEST_F(ScriptTest, AFileSearchConditionAcceptsWildcards) {
  // With a path key the condition holds when a file matches and leftName is ignored; the file name
  // may use * and ? with either slash before it.
  const auto dir = std::filesystem::temp_directory_path() / "autorun_if_path";
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "setup.exe") << "x";
  const std::string folder = dir.string();
  auto ifPath = [&](const std::string& path) {
    return run({"IF/WHILE Statement;path = " + path + ";leftName = T;operator = 1", mark("yes"), kEndIf});
  };
  setVariable("T", V::i4(1));  // ignored when a path is given
  EXPECT_EQ(ifPath(folder + "/setup.exe"), std::vector<std::string>{"yes"});
  EXPECT_EQ(ifPath(folder + "\\*.exe"), std::vector<std::string>{"yes"});
  EXPECT_TRUE(ifPath(folder + "/*.dll").empty());
  EXPECT_TRUE(ifPath(folder + "/missing.exe").empty());
  EXPECT_EQ(ifPath(folder + "/set?p.*"), std::vector<std::string>{"yes"});
  // As in a Windows file search, folders take no wildcards.
  EXPECT_TRUE(ifPath(dir.parent_path().string() + "/autorun_if_*/setup.exe").empty());
  EXPECT_TRUE(ifPath(dir.parent_path().string() + "/*/setup.exe").empty());
  // Removes the temporary folder and the file made in it.
  std::filesystem::remove_all(dir);
}

}  // namespace
