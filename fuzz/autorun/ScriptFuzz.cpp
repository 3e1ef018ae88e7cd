// Loads arbitrary text as a page's data file and fires the events of every
// script it declares, plus the PreLoad scripts.
#include <cstdint>
#include <string>

#include "DataFile.h"
#include "Script.h"
#include "ScriptContext.h"
#include "ScriptableObject.h"

using namespace autorun;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CDataFile file = CDataFile::FromText(std::string_view(reinterpret_cast<const char*>(data), size));

  CScriptContext context;
  context.Variables().AddBuiltIns({"/", "/", "/", "/demo/"});
  context.Variables().PushFrame({{"param", CVariant::i4(1)}});
  CScript::RunPreLoadScripts(file, context);
  CScriptableObject page;
  page.m_strSection = "Main";
  page.SetContext(&context);
  context.SetPage(&page);
  page.Load(file);
  std::vector<std::string> events;
  for (const auto& script : page.Scripts()) events.push_back(script->m_strName);
  for (const std::string& event : events) page.FireEvent(event);
  page.FireEvent("OnLoad");
  return 0;
}
