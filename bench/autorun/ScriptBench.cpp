// The script engine at work: one page script of many small items (counting,
// text building, conditions with both branches, variable references), fired
// again and again as mouse events fire it. Reports items per second.
#include <benchmark/benchmark.h>

#include <string>

#include "DataFile.h"
#include "Script.h"
#include "ScriptContext.h"
#include "ScriptableObject.h"

using namespace autorun;

namespace {

// Eight items per round: a counter, a condition with both branches, a text
// that is set from a reference and then appended to.
std::string scriptText(int rounds) {
  std::string text = "[Main]\nnumScripts = 1\n[Script_1]\nname = Run\nnumScriptItems = " + std::to_string(rounds * 8) + "\n";
  int n = 0;
  auto item = [&text, &n](const std::string& lines) {
    text += "[Script_1_ScriptItem_" + std::to_string(++n) + "]\nname = " + lines + "\n";
  };
  for (int r = 0; r < rounds; ++r) {
    item("Modify Variable\nmainOp = Plus\ntargetVar = count\nvalueType = 3\nvalue = 1");
    item("IF/WHILE Statement\nleftName = count\nrightName = limit\noperator = 3");
    item("Modify Variable\nmainOp = Times\ntargetVar = product\nvalueType = 3\nvalue = 3");
    item("ELSE Statement");
    item("Modify Variable\nmainOp = Minus\ntargetVar = product\nvalueType = 3\nvalue = 1");
    item("ENDIF Statement");
    item("SetVariable\nvarName = label\nvalueType = 8\nvalue = |APPPATH|page " + std::to_string(r));
    item("Modify Variable\nmainOp = Plus\ntargetVar = label\nvalueType = 8\nvalue = .html");
  }
  return text;
}

void BM_ScriptItems(benchmark::State& state) {
  const int rounds = static_cast<int>(state.range(0));
  CScriptContext context;
  context.Variables().AddBuiltIns({"/", "/usr/share/", "/usr/lib/", "/media/cdrom/"});
  CVariableList* store = nullptr;
  context.Variables().StoreFor(0, store);
  CVariableStores::FindOrCreate(*store, "count").m_value = CVariant::i4(0);
  CVariableStores::FindOrCreate(*store, "limit").m_value = CVariant::i4(1 << 30);
  CVariableStores::FindOrCreate(*store, "product").m_value = CVariant::i4(1);
  CDataFile data = CDataFile::FromText(scriptText(rounds));
  CScriptableObject page;
  page.m_strSection = "Main";
  page.SetContext(&context);
  page.Load(data);
  context.SetPage(&page);
  for (auto _ : state) page.FireEvent("Run");
  state.SetItemsProcessed(state.iterations() * rounds * 8);
}
BENCHMARK(BM_ScriptItems)->Arg(1000)->ArgName("rounds")->Unit(benchmark::kMicrosecond);

}  // namespace
