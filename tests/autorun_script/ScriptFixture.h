#pragma once
// Shared set-up of the script tests: a context, a page object loaded from
// text, and two test items: "Mark" logs its label and returns its "code";
// "Fire" fires the event named by "event" on the page.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DataFile.h"
#include "VariantPrinting.h"
#include "Script.h"
#include "ScriptContext.h"
#include "ScriptableObject.h"

namespace autorun {

class MarkItem : public CScriptItem {
 public:
  static inline std::vector<std::string> log;

  bool Load(CDataFile& data) override {
    data.GetString(m_strSection, "label", m_strLabel);
    data.GetDecimal(m_strSection, "code", m_nCode);
    return CScriptItem::Load(data);
  }
  int Execute(CScriptContext&) override {
    log.push_back(m_strLabel);
    return m_nCode;
  }

 private:
  std::string m_strLabel;
  int m_nCode = 0;
};

class FireItem : public CScriptItem {
 public:
  bool Load(CDataFile& data) override {
    data.GetString(m_strSection, "event", m_strEvent);
    return CScriptItem::Load(data);
  }
  int Execute(CScriptContext& context) override {
    context.Page()->FireEvent(m_strEvent);
    return itemresult::Ok;
  }

 private:
  std::string m_strEvent;
};

// Item specs: the type name, then the item's key lines, separated by ';'.
inline std::string mark(const std::string& label, int code = 0) {
  return "Mark;label = " + label + ";code = " + std::to_string(code);
}
inline std::string ifVar(const std::string& variable) {
  return "IF/WHILE Statement;leftName = " + variable + ";operator = 1";  // true when non-zero
}
inline const std::string kElse = "ELSE Statement";
inline const std::string kEndIf = "ENDIF Statement";

// The sections of one script and its items.
inline std::string scriptSections(const std::string& section, const std::string& name,
                                  const std::vector<std::string>& items) {
  std::string text = "[" + section + "]\nname = " + name + "\nnumScriptItems = " + std::to_string(items.size()) + "\n";
  for (size_t i = 0; i < items.size(); ++i) {
    text += "[" + section + "_ScriptItem_" + std::to_string(i + 1) + "]\nname = ";
    for (const char c : items[i]) text += c == ';' ? '\n' : c;
    text += "\n";
  }
  return text;
}

// The sections of one script of the page.
inline std::string scriptText(int number, const std::string& name, const std::vector<std::string>& items) {
  return scriptSections("Script_" + std::to_string(number), name, items);
}

class ScriptTest : public ::testing::Test {
 protected:
  ScriptTest() {
    MarkItem::log.clear();
    context.Items().Register("Mark", [] { return std::make_unique<MarkItem>(); });
    context.Items().Register("Fire", [] { return std::make_unique<FireItem>(); });
  }

  // Loads the page ("Main") from the text, with numScripts set to the count.
  void loadPage(const std::string& scripts, int numScripts) {
    data = CDataFile::FromText("[Main]\nnumScripts = " + std::to_string(numScripts) + "\n" + scripts);
    page = std::make_unique<CScriptableObject>();
    page->m_strSection = "Main";
    page->SetContext(&context);
    page->Load(data);
    context.SetPage(page.get());
  }

  // A page with one script "Run" of these items, fired once.
  std::vector<std::string> run(const std::vector<std::string>& items) {
    loadPage(scriptText(1, "Run", items), 1);
    MarkItem::log.clear();
    page->FireEvent("Run");
    return MarkItem::log;
  }

  void setVariable(const std::string& name, const CVariant& value, int scope = 0) {
    CVariableList* store = nullptr;
    ASSERT_EQ(context.Variables().StoreFor(scope, store), 0);
    CVariableStores::FindOrCreate(*store, name).m_value = value;
  }

  CVariant valueOf(const std::string& name) {
    const CVariable* variable = context.Variables().Lookup(name);
    return variable ? variable->m_value : CVariant::string("<missing>");
  }

  CScriptContext context;
  CDataFile data;
  std::unique_ptr<CScriptableObject> page;
};

}  // namespace autorun
