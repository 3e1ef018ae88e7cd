// Loads arbitrary text as a page's data file and fires the events of every
// script it declares, plus the PreLoad scripts.
#include <cstdint>
#include <string>

#include "DataFile.h"
#include "Script.h"
#include "ScriptContext.h"
#include "ScriptableObject.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  CDataFile file;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    file.m_lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }

  CScriptContext context;
  context.Variables().AddBuiltIns({"/", "/", "/", "/demo/"});
  context.Variables().PushFrame({{"param", CVariant::i4(1)}});
  CScript::RunPreLoadScripts(file);
  CScriptableObject page;
  page.m_strSection = "Main";
  context.SetPage(&page);
  page.Load(file);
  std::vector<std::string> events;
  for (const auto& script : page.Scripts()) events.push_back(script->m_strName);
  for (const std::string& event : events) page.FireEvent(event);
  page.FireEvent("OnLoad");
  return 0;
}
