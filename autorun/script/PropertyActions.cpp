/*
 * Moves values between script variables and properties of elements found by id in the context's id
 * table. Get copies the variable's current value so the element can fill it in that type, then
 * stores the result back. Set builds each entry's value from a variable or a loaded literal,
 * converts or expands it, and writes the entries to the element in load order.
 */
#include "PropertyActions.h"

#include "DataFile.h"
#include "ScriptContext.h"
#include "ScriptableObject.h"

namespace autorun {

namespace {
CScriptableObject* findScriptable(CScriptContext& context, const std::string& id) {
  // Null both for an unknown id and for an element registered under it that is not scriptable.
  return dynamic_cast<CScriptableObject*>(context.Ids().Find(id));
}
}  // namespace

bool CGetPropertyAction::Load(CDataFile& data) {
  data.GetString(m_strSection, "controlId", m_strControlId);
  data.GetString(m_strSection, "property", m_strProperty);
  data.GetString(m_strSection, "variableName", m_strVariableName);
  data.GetInt(m_strSection, "scope", m_nScope);
  return CScriptItem::Load(data);
}

int CGetPropertyAction::Execute(CScriptContext& context) {
  CVariableList* store = nullptr;
  if (const int code = context.Variables().StoreFor(m_nScope, store); code != itemresult::Ok)
    return code;
  // The variable is found or created before the element is looked up, so a missing element still
  // leaves the variable in the store.
  CVariable& variable = CVariableStores::FindOrCreate(*store, m_strVariableName);
  CScriptableObject* element = findScriptable(context, m_strControlId);
  if (!element) return itemresult::TargetMissing;
  // A get needs a variable that already holds the property's type; otherwise
  // the variable stays as it was and the item still succeeds.
  CVariant value = variable.m_value;
  const int result = element->AccessProperty(m_strProperty, value, false);
  // A control may answer with any text: one beyond the ceiling is not taken.
  if (value.type() == VarType::String && value.text().size() > CVariableStores::kMaxText)
    return itemresult::TargetMissing;
  variable.m_value = std::move(value);
  // An unknown property still stores whatever value came back, but the item reports a mismatch.
  return result == propertyresult::UnknownProperty ? itemresult::PropertyMismatch : itemresult::Ok;
}

CSetPropertyAction::Entry CSetPropertyAction::LoadEntry(const CDataFile& data, const std::string& section) {
  Entry entry;
  data.GetString(section, "property", entry.property);
  data.GetString(section, "variableName", entry.variableName);
  data.GetShort(section, "valueType", entry.valueType);
  data.GetVariant(section, "value", entry.valueType, entry.value);
  return entry;
}

bool CSetPropertyAction::Load(CDataFile& data) {
  data.GetString(m_strSection, "controlId", m_strControlId);
  data.GetBool(m_strSection, "multi", m_bMulti);
  if (m_bMulti) {
    std::string property;
    // Sections are numbered from 0 and read until the first one without a "property" key: with
    // _Property_0 and _Property_2, only the first loads.
    for (int n = 0;; ++n) {
      const std::string section = m_strSection + "_Property_" + std::to_string(n);
      if (!data.GetString(section, "property", property)) break;
      m_entries.push_back(LoadEntry(data, section));
    }
  } else {
    m_entries.push_back(LoadEntry(data, m_strSection));
  }
  return CScriptItem::Load(data);
}

int CSetPropertyAction::Execute(CScriptContext& context) {
  CScriptableObject* element = findScriptable(context, m_strControlId);
  if (!element) return itemresult::TargetMissing;
  CVariableStores& variables = context.Variables();
  for (const Entry& entry : m_entries) {
    CVariant value;
    const CVariable* variable = entry.variableName.empty() ? nullptr : variables.Lookup(entry.variableName);
    if (variable) {
      value = variable->m_value;
      const auto valueType = static_cast<VarType>(entry.valueType);
      if (value.type() != valueType) {
        // When the direct change fails, the value goes through text and then to the wanted type;
        // failing both ways stops this entry and all later ones.
        if (value.changeType(valueType) != VariantResult::Ok &&
            (value.changeType(VarType::String) != VariantResult::Ok ||
             value.changeType(valueType) != VariantResult::Ok))
          return itemresult::PropertyMismatch;
      } else if (valueType == VarType::String) {
        // Only string values are expanded; a failed expansion ends the item, with the earlier
        // entries already set on the element.
        std::optional<std::string> text = variables.Expand(value.text());
        if (!text) return itemresult::TargetMissing;
        value = CVariant::string(std::move(*text));
      }
    } else if (entry.value.type() == VarType::String) {
      std::optional<std::string> text = variables.Expand(entry.value.text());
      if (!text) return itemresult::TargetMissing;
      value = CVariant::string(std::move(*text));
    } else {
      value = entry.value;
    }
    element->AccessProperty(entry.property, value, true);  // the answers are not used
  }
  return itemresult::Ok;
}

}  // namespace autorun
