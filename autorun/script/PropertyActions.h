#pragma once
// Script items that copy element properties into variables and back.

#include <string>
#include <vector>

#include "Script.h"
#include "Variant.h"

namespace autorun {

class CScriptableObject;

// "GetProperty": reads a property of the element with controlId into a variable.
class CGetPropertyAction : public CScriptItem {
 public:
  bool Load(CDataFile& data) override;
  int Execute(CScriptContext& context) override;

 private:
  std::string m_strControlId;
  std::string m_strProperty;
  std::string m_strVariableName;
  int m_nScope = 0;
};

// "SetProperty": puts one value, or with "multi" a list of values, into
// properties of the element with controlId.
class CSetPropertyAction : public CScriptItem {
 public:
  bool Load(CDataFile& data) override;
  int Execute(CScriptContext& context) override;

 private:
  struct Entry {
    std::string property;
    std::string variableName;
    std::int16_t valueType = 8;
    CVariant value = CVariant::i4(0);
  };
  static Entry LoadEntry(const CDataFile& data, const std::string& section);

  std::string m_strControlId;
  bool m_bMulti = false;
  std::vector<Entry> m_entries;
};

// The scriptable element registered under an id, or null.
CScriptableObject* findScriptable(const std::string& id);

}  // namespace autorun
