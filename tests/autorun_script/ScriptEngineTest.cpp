/*
 * Tests how scripts run. Covered are IF/ELSE/ENDIF branching and result codes, how events pick
 * scripts by exact name, and which item sections load. Also covered are the depth limit and
 * per-run budget that stop runaway recursion, nested calls and PreLoad scripts. The last tests
 * check loading of an object's common keys and removal of destroyed objects from the id table.
 * Pages are built with scriptText and run by firing events, and the Mark item writes what ran into
 * a shared log that the tests clear between runs.
 */
#include <chrono>
#include <climits>
#include <limits>

#include "ScriptFixture.h"

using namespace autorun;

namespace {

using Log = std::vector<std::string>;

// A branching case: its item specs and the labels expected to run, in order.
struct BlockCase {
  const char* what;
  std::vector<std::string> items;
  Log ran;
  friend void PrintTo(const BlockCase& c, std::ostream* os) { *os << c.what; }
};

class ScriptBlocks : public ScriptTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(ScriptBlocks, RunTheRightBranches) {
  // T is 1 and F is 0, so with ifVar's non-zero test ifVar("T") holds and ifVar("F") does not.
  setVariable("T", CVariant::i4(1));
  setVariable("F", CVariant::i4(0));
  EXPECT_EQ(run(GetParam().items), GetParam().ran) << GetParam().what;
}

// A false IF looks ahead for its ELSE or ENDIF, skipping nested blocks whole, and ends the script
// when neither comes. An ELSE reached while running skips to the next ENDIF, and a stray ENDIF is
// a no-op. Code 6 or any unknown code such as 99 stops right after the item that returned it. An
// unknown or wrongly cased item type is left out.
INSTANTIATE_TEST_SUITE_P(
    Table, ScriptBlocks,
    ::testing::Values(
        BlockCase{"false IF runs the ELSE branch",
                  {ifVar("F"), mark("X"), kElse, mark("Y"), kEndIf, mark("Z")}, {"Y", "Z"}},
        BlockCase{"true IF skips the ELSE branch",
                  {ifVar("T"), mark("X"), kElse, mark("Y"), kEndIf, mark("Z")}, {"X", "Z"}},
        BlockCase{"nested blocks inside a false IF are skipped whole",
                  {ifVar("F"), ifVar("T"), mark("X"), kElse, mark("Y"), kEndIf, kElse, mark("Z"), kEndIf}, {"Z"}},
        BlockCase{"nested false IF inside a true IF",
                  {ifVar("T"), ifVar("F"), mark("X"), kElse, mark("Y"), kEndIf, mark("Z"), kEndIf, mark("W")},
                  {"Y", "Z", "W"}},
        BlockCase{"false IF without ELSE resumes after ENDIF", {ifVar("F"), mark("X"), kEndIf, mark("Y")}, {"Y"}},
        BlockCase{"false IF without ELSE or ENDIF ends the script", {mark("A"), ifVar("F"), mark("X")}, {"A"}},
        BlockCase{"a stray ENDIF does nothing", {kEndIf, mark("X")}, {"X"}},
        BlockCase{"a stray ELSE skips to the next ENDIF", {mark("X"), kElse, mark("Y"), kEndIf, mark("Z")}, {"X", "Z"}},
        BlockCase{"a stray ELSE without ENDIF ends the script", {mark("X"), kElse, mark("Y")}, {"X"}},
        BlockCase{"an ELSE right after a skipped ELSE branch runs as a no-op",
                  {ifVar("T"), mark("X"), kElse, mark("Y"), kEndIf, kElse, mark("Z"), kEndIf, mark("W")},
                  {"X", "Z", "W"}},
        BlockCase{"a missing condition variable counts as false",
                  {ifVar("NOSUCH"), mark("X"), kElse, mark("Y"), kEndIf}, {"Y"}},
        BlockCase{"code 6 stops the script", {mark("A"), mark("B", 6), mark("C")}, {"A", "B"}},
        BlockCase{"any unknown code stops the script", {mark("A", 99), mark("B")}, {"A"}},
        BlockCase{"an unknown item type is left out", {mark("A"), "NoSuchAction", mark("B")}, {"A", "B"}},
        BlockCase{"item types compare case-sensitively", {mark("A"), "mark;label = lower", mark("B")}, {"A", "B"}}));

TEST_F(ScriptTest, TheFirstScriptOfAnEventNameRunsAndNamesCompareExactly) {
  // Of two OnMouseUp scripts only the first runs; "OnMouseUp " with a space and "onmouseup" are
  // different names, and an event with no script does nothing.
  loadPage(scriptText(1, "OnMouseUp", {mark("first")}) + scriptText(2, "OnMouseUp", {mark("second")}) +
               scriptText(3, "onmouseup", {mark("lower")}),
           3);
  page->FireEvent("OnMouseUp");
  page->FireEvent("OnMouseUp ");
  page->FireEvent("NoScript");
  EXPECT_EQ(MarkItem::log, Log{"first"});
  page->FireEvent("onmouseup");
  EXPECT_EQ(MarkItem::log, (Log{"first", "lower"}));
}

TEST_F(ScriptTest, ItemNumbersWithoutASectionOrTypeCreateNothing) {
  // Item 2 has no section, item 3 no type name, item 4 lies beyond numScriptItems.
  loadPage(
      "[Script_1]\nname = Run\nnumScriptItems = 3\n"
      "[Script_1_ScriptItem_1]\nname = Mark\nlabel = 1\n"
      "[Script_1_ScriptItem_3]\nlabel = 3\n"
      "[Script_1_ScriptItem_4]\nname = Mark\nlabel = 4\n",
      1);
  // The script loads with one item: a missing section, a missing name key or an index past
  // numScriptItems each yield no item.
  ASSERT_EQ(page->Scripts().size(), 1u);
  EXPECT_EQ(page->Scripts()[0]->Items().size(), 1u);
  page->FireEvent("Run");
  EXPECT_EQ(MarkItem::log, Log{"1"});
}

TEST_F(ScriptTest, HugeCountersCostNothingWhenTheSectionsAreAbsent) {
  // numScriptItems and numScripts of INT_MAX are accepted, and the test relies on loading
  // finishing without cost for each absent number; item 900, the only section present, still loads
  // and runs.
  loadPage("[Script_7]\nname = Run\nnumScriptItems = 2147483647\n[Script_7_ScriptItem_900]\nname = Mark\nlabel = far\n",
           INT_MAX);
  ASSERT_EQ(page->Scripts().size(), 1u);
  page->FireEvent("Run");
  EXPECT_EQ(MarkItem::log, Log{"far"});
}

TEST_F(ScriptTest, AScriptThatFiresItselfStopsAtTheDepthLimit) {
  // Loop fires itself through Fire, so each nested run logs "in" once and the log length equals
  // CScript::kMaxDepth.
  loadPage(scriptText(1, "Loop", {mark("in"), "Fire;event = Loop"}) + scriptText(2, "Other", {mark("other")}), 2);
  page->FireEvent("Loop");
  EXPECT_EQ(MarkItem::log.size(), static_cast<size_t>(CScript::kMaxDepth));
  MarkItem::log.clear();
  page->FireEvent("Other");  // the depth count is back to zero
  EXPECT_EQ(MarkItem::log, Log{"other"});
}

// R fires R twice: without a budget its calls would double 64 times.
TEST_F(ScriptTest, ARunThatSpendsItsBudgetStopsWithEveryScriptItCalled) {
  std::vector<std::string> told;
  // Collects the messages the context reports when a run is stopped.
  context.SetReport([&told](const std::string& message) { told.push_back(message); });
  loadPage(scriptText(1, "R", {mark("r"), "Fire;event = R", "Fire;event = R"}) +
               scriptText(2, "Other", {mark("other")}),
           2);
  // One budget limits items to 1000 with an hour of time, the other leaves items unlimited with no
  // time; either must stop R's doubling calls.
  const struct {
    const char* name;
    CScriptContext::Budget budget;
    const char* told;
  } cases[] = {
      {"items", {1000, std::chrono::hours(1)}, "beyond 1000 items"},
      {"time", {std::numeric_limits<std::int64_t>::max(), std::chrono::milliseconds(0)}, "longer than 0 ms"},
  };
  // For each budget: at least one but at most 1000 marks, a single report naming the stopped
  // script "R" and the limit spent, then a full budget for the next event.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    context.SetBudget(c.budget);
    told.clear();
    MarkItem::log.clear();
    page->FireEvent("R");
    EXPECT_GT(MarkItem::log.size(), 0u);
    EXPECT_LE(MarkItem::log.size(), 1000u);
    ASSERT_EQ(told.size(), 1u);  // once for the run, not once for each script in it
    EXPECT_NE(told[0].find("\"R\" was stopped"), std::string::npos) << told[0];
    EXPECT_NE(told[0].find(c.told), std::string::npos) << told[0];
    // The next event's run has the whole budget again.
    MarkItem::log.clear();
    page->FireEvent("Other");
    EXPECT_EQ(MarkItem::log, Log{"other"});
  }
}

TEST_F(ScriptTest, ScriptsCallOtherScriptsSynchronously) {
  // Fire runs Sub to completion before Main's next item, so the marks come out a, b, c.
  loadPage(scriptText(1, "Main", {mark("a"), "Fire;event = Sub", mark("c")}) + scriptText(2, "Sub", {mark("b")}), 2);
  page->FireEvent("Main");
  EXPECT_EQ(MarkItem::log, (Log{"a", "b", "c"}));
}

TEST_F(ScriptTest, PreLoadRunsOnlyFromTheFirstThreeScriptSections) {
  // RunPreLoadScripts reads the data file alone, with no page loaded; PreLoad in Script_2 and
  // Script_3 runs, PreLoad in Script_4 does not, and Script_5's "preload" also differs in case.
  data = CDataFile::FromText(scriptText(1, "OnLoad", {mark("onload")}) + scriptText(2, "PreLoad", {mark("two")}) +
                  scriptText(3, "PreLoad", {mark("three")}) + scriptText(4, "PreLoad", {mark("four")}) +
                  scriptText(5, "preload", {mark("five")}));
  CScript::RunPreLoadScripts(data, context);
  EXPECT_EQ(MarkItem::log, (Log{"two", "three"}));
}

TEST_F(ScriptTest, ObjectsReadTheirSectionsScriptsAndCommonKeys) {
  // Load reads the object's section: xpos 0x10 gives 16 and ypos 010 gives 8, the cursor defaults
  // to "arrow", mouseMoveable true is read and the id registers the object.
  CScriptableObject element;
  element.m_strSection = "Element_3";
  element.SetContext(&context);
  data = CDataFile::FromText(
      "[Element_3]\nid = logo\nxpos = 0x10\nypos = 010\nmouseMoveable = true\nnumScripts = 2\n"
      "[Element_3_Script_2]\nname = OnMouseDown\nnumScriptItems = 1\n"
      "[Element_3_Script_2_ScriptItem_1]\nname = Mark\nlabel = down\n"
      "[Script_1]\nname = OnMouseDown\n");
  ASSERT_TRUE(element.Load(data));
  EXPECT_EQ(element.m_nXPos, 16);
  EXPECT_EQ(element.m_nYPos, 8);
  EXPECT_EQ(element.m_strCursor, "arrow");
  EXPECT_TRUE(element.m_bMouseMoveable);
  EXPECT_EQ(context.Ids().Find("logo"), &element);
  // Of numScripts 2 only Element_3_Script_2 exists, so one script loads, named after the object's
  // section, with items whose parent is that script; the page-level Script_1 does not join it.
  ASSERT_EQ(element.Scripts().size(), 1u);
  EXPECT_EQ(element.Scripts()[0]->m_strSection, "Element_3_Script_2");
  EXPECT_EQ(element.Scripts()[0]->Items()[0]->m_strSection, "Element_3_Script_2_ScriptItem_1");
  EXPECT_EQ(element.Scripts()[0]->Items()[0]->m_pParent, element.Scripts()[0].get());
  element.FireEvent("OnMouseDown");
  EXPECT_EQ(MarkItem::log, Log{"down"});
  // GetRect takes xpos as left, while right stays 0.
  CRect rect;
  element.GetRect(rect);
  EXPECT_EQ(rect.left, 16);
  EXPECT_EQ(rect.right, 0);
}

TEST_F(ScriptTest, DestroyedObjectsLeaveTheIdTable) {
  // Find of the empty id returns null even after the page was registered under it.
  context.Ids().Register("", page.get());
  {
    // Of two registrations of "temp" the first is kept, and leaving this block destroys both
    // elements and clears the entry.
    CElement temporary;
    context.Ids().Register("temp", &temporary);
    CElement other;
    context.Ids().Register("temp", &other);
    EXPECT_EQ(context.Ids().Find("temp"), &temporary);  // the first registration wins
  }
  EXPECT_EQ(context.Ids().Find("temp"), nullptr);
  EXPECT_EQ(context.Ids().Find(""), nullptr);
}

}  // namespace
