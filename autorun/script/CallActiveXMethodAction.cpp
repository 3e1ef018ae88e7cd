/*
 * Loads a control method call from its section and its "_Param_n" sections. When run, it finds the
 * hosting element by id, builds the arguments from constants or variables, invokes the method and
 * converts the answer into the return variable.
 */
#include "CallActiveXMethodAction.h"

#include <algorithm>

#include "ControlHost.h"
#include "DataFile.h"
#include "ScriptContext.h"

namespace autorun {

bool CCallActiveXMethodAction::Load(CDataFile& data) {
  data.GetString(m_strSection, "controlId", m_strControlId);
  data.GetString(m_strSection, "method", m_strMethod);
  data.GetShort(m_strSection, "returnType", m_nReturnType);
  data.GetString(m_strSection, "retVariable", m_strRetVariable);
  int count = 0;
  data.GetDecimal(m_strSection, "numParameters", count);
  // A parameter's "valueType" is read but never applied: the value goes as a
  // string unless it comes from a variable.
  for (int n = 0; n < std::clamp(count, 0, kMaxParameters); ++n) {
    const std::string section = m_strSection + "_Param_" + std::to_string(n);
    Parameter parameter;
    data.GetString(section, "constValue", parameter.constValue);
    data.GetString(section, "varName", parameter.varName);
    data.GetShort(section, "valueType", parameter.valueType);
    m_parameters.push_back(std::move(parameter));
  }
  return CScriptItem::Load(data);
}

int CCallActiveXMethodAction::Execute(CScriptContext& context) {
  // Both a missing id and an element that hosts no control give TargetMissing (6).
  auto* host = dynamic_cast<CControlHost*>(context.Ids().Find(m_strControlId));
  if (!host) return itemresult::TargetMissing;
  CVariableStores& variables = context.Variables();
  std::vector<CVariant> arguments;
  for (const Parameter& parameter : m_parameters) {
    const CVariable* variable = parameter.varName.empty() ? nullptr : variables.Lookup(parameter.varName);
    // A blank or unknown variable name falls back to the constant, sent as a string.
    if (!variable) {
      arguments.push_back(CVariant::string(parameter.constValue));
    } else if (variable->m_value.type() == VarType::String) {
      std::optional<std::string> text = variables.Expand(variable->m_value.text());
      // If expansion fails, the item stops before the method is called.
      if (!text) return itemresult::TargetMissing;
      arguments.push_back(CVariant::string(std::move(*text)));
    } else {
      arguments.push_back(variable->m_value);
    }
  }
  CVariant result;
  host->InvokeMethod(m_strMethod, arguments, result);
  // Any failure inside the control is not seen here; the item goes on with whatever result holds.
  if (m_nReturnType == static_cast<std::int16_t>(VarType::Void) || m_strRetVariable.empty()) return itemresult::Ok;
  // The answer takes the variable's type; one that does not convert is dropped.
  if (CVariable* target = variables.Lookup(m_strRetVariable)) {
    CVariant converted;
    if (!result.convertedTo(target->m_value.type(), converted)) return itemresult::Ok;
    // A string answer over kMaxText makes the item fail and leaves the variable as it was.
    if (converted.type() == VarType::String && converted.text().size() > CVariableStores::kMaxText)
      return itemresult::TargetMissing;
    target->m_value = std::move(converted);
  }
  return itemresult::Ok;
}

}  // namespace autorun
