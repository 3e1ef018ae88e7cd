#include "VariableActions.h"

#include <optional>

#include "DataFile.h"
#include "RegistryStore.h"
#include "ScriptContext.h"

namespace autorun {

namespace {

enum class Op { Plus, Minus, Times, Divide };

// The arithmetic of one value type. Integer types work on the bits that the
// operation's width covers: 16-bit operations on 32-bit types change only the
// low word. Everything wraps; false means the operation does not apply.
bool applyIntegral(Op op, CVariant& target, const CVariant& operand) {
  const VarType type = target.type();
  const auto t = static_cast<std::uint32_t>(target.integer());
  const auto o = static_cast<std::uint32_t>(operand.integer());
  const bool word = type == VarType::I2 || type == VarType::UI2 || type == VarType::Int || type == VarType::UInt;
  const bool dword = type == VarType::I4 || type == VarType::UI4;
  if (!word && !dword) return false;

  std::uint32_t result = 0;
  switch (op) {
    case Op::Plus: result = t + o; break;
    case Op::Minus: result = t - o; break;
    case Op::Times: result = t * o; break;
    case Op::Divide: {
      // Division by zero leaves the target as it is.
      const bool isSigned = type == VarType::I2 || type == VarType::Int || type == VarType::I4;
      if (word) {
        if (static_cast<std::uint16_t>(o) == 0) return true;
        result = isSigned ? static_cast<std::uint32_t>(static_cast<std::int16_t>(t) / static_cast<std::int16_t>(o))
                          : static_cast<std::uint16_t>(t) / static_cast<std::uint16_t>(o);
      } else {
        if (o == 0) return true;
        result = isSigned ? static_cast<std::uint32_t>(static_cast<std::int64_t>(static_cast<std::int32_t>(t)) /
                                                       static_cast<std::int32_t>(o))
                          : t / o;
      }
      break;
    }
  }
  if (word) result = (t & 0xFFFF0000u) | (result & 0xFFFFu);
  target = CVariant::fromInteger(type, result);
  return true;
}

bool applyReal(Op op, CVariant& target, const CVariant& operand) {
  double t = target.real();
  const double o = operand.real();
  switch (op) {
    case Op::Plus: t += o; break;
    case Op::Minus: t -= o; break;
    case Op::Times: t *= o; break;
    case Op::Divide: t /= o; break;
  }
  if (target.type() == VarType::R4) target = CVariant::r4(static_cast<float>(t));
  else if (target.type() == VarType::R8) target = CVariant::r8(t);
  return true;
}

// False when a text would grow beyond the ceiling (the target is then as it was).
bool apply(Op op, CVariant& target, const CVariant& operand) {
  if (target.type() == VarType::String) {
    if (op != Op::Plus) return true;
    std::string text;
    if (operand.type() == VarType::Bool) text = operand.isTrue() ? "TRUE" : "FALSE";
    else operand.toText(text);
    if (target.text().size() + text.size() > CVariableStores::kMaxText) return false;
    target = CVariant::string(target.text() + text);
    return true;
  }
  if (operand.type() != target.type()) return true;
  if (target.type() == VarType::R4 || target.type() == VarType::R8) applyReal(op, target, operand);
  else applyIntegral(op, target, operand);
  return true;
}

bool mayHoldReferences(const CVariant& value) {
  return value.type() == VarType::String && value.text().find('|') != std::string::npos;
}

// True when the text holds the reference |name|.
bool refersTo(const std::string& text, const std::string& name) {
  const size_t length = name.size();
  for (size_t i = 0; i + length + 1 < text.size(); ++i) {
    if (text[i] == '|' && text[i + length + 1] == '|' && text.compare(i + 1, length, name) == 0) return true;
  }
  return false;
}

// Expands the references in the variable's new text, which see the new
// value. A text that would grow beyond the ceiling gives the variable its
// previous value back (kept only where references could make it grow). An
// item result code.
int expandIn(CVariableStores& variables, CVariable& variable, std::optional<CVariant>& previous) {
  if (variable.m_value.type() != VarType::String) return itemresult::Ok;
  std::optional<std::string> text = variables.Expand(variable.m_value.text());
  if (!text) {
    if (previous) variable.m_value = std::move(*previous);
    return itemresult::TargetMissing;
  }
  variable.m_value = CVariant::string(std::move(*text));
  return itemresult::Ok;
}

}  // namespace

bool CSetVariableAction::Load(CDataFile& data) {
  data.GetString(m_strSection, "varName", m_strVarName);
  data.GetInt(m_strSection, "scope", m_nScope);
  data.GetShort(m_strSection, "valueType", m_nValueType);
  std::string flag;
  data.GetString(m_strSection, "flag", flag);
  if (flag == "registry") {
    std::string key, valueName, text;
    data.GetString(m_strSection, "registryKey", key);
    data.GetString(m_strSection, "registryValueName", valueName);
    const CScriptContext* context = Context();
    const CRegistryStore* registry = context ? context->Registry() : nullptr;
    if (registry && registry->ReadString(key, valueName, text) && text.size() <= kMaxRegistryText)
      m_value = CVariant::string(text);
  } else {
    data.GetVariant(m_strSection, "value", m_nValueType, m_value);
  }
  return CScriptItem::Load(data);
}

int CSetVariableAction::Execute(CScriptContext& context) {
  CVariableStores& variables = context.Variables();
  CVariableList* store = nullptr;
  if (const int code = variables.StoreFor(m_nScope, store); code != itemresult::Ok) return code;
  CVariable& variable = CVariableStores::FindOrCreate(*store, m_strVarName);
  std::optional<CVariant> previous;
  if (m_value.type() == VarType::String && !refersTo(m_value.text(), m_strVarName)) {
    // The expansion does not see the variable: it is done before the variable changes.
    std::optional<std::string> text = variables.Expand(m_value.text());
    if (!text) return itemresult::TargetMissing;
    variable.m_value = CVariant::string(std::move(*text));
    return itemresult::Ok;
  }
  // A reference to the variable itself sees its new value.
  if (mayHoldReferences(m_value)) previous = std::move(variable.m_value);
  variable.m_value = m_value;
  return expandIn(variables, variable, previous);
}

bool CModifyVariableAction::Load(CDataFile& data) {
  data.GetString(m_strSection, "mainOp", m_strMainOp);
  data.GetString(m_strSection, "targetVar", m_strTargetVar);
  data.GetString(m_strSection, "srcVar", m_strSrcVar);
  std::int16_t valueType = 0;
  if (data.GetShort(m_strSection, "valueType", valueType))
    data.GetVariant(m_strSection, "value", valueType, m_value);
  return CScriptItem::Load(data);
}

int CModifyVariableAction::Execute(CScriptContext& context) {
  CVariableStores& variables = context.Variables();
  CVariable* target = variables.Lookup(m_strTargetVar);
  if (!target) return itemresult::VariableMissing;
  const VarType targetType = target->m_value.type();

  CVariant operand;
  if (!m_strSrcVar.empty()) {
    const CVariable* source = variables.Lookup(m_strSrcVar);
    if (!source) return itemresult::VariableMissing;
    operand = source->m_value;
    if (operand.changeType(targetType) != VariantResult::Ok &&
        (operand.changeType(VarType::String) != VariantResult::Ok ||
         operand.changeType(targetType) != VariantResult::Ok))
      return itemresult::VariableMissing;
  } else {
    operand = m_value;
    operand.changeType(targetType);  // a failed change keeps the configured value
  }

  std::optional<CVariant> previous;
  if (mayHoldReferences(target->m_value) || mayHoldReferences(operand)) previous = target->m_value;
  CVariant& value = target->m_value;
  bool fits = true;  // a text that would pass the ceiling is left as it was
  if (m_strMainOp == "Equals")
    value = std::move(operand);
  else if (m_strMainOp == "Plus")
    fits = apply(Op::Plus, value, operand);
  else if (m_strMainOp == "Minus")
    fits = apply(Op::Minus, value, operand);
  else if (m_strMainOp == "Times")
    fits = apply(Op::Times, value, operand);
  else if (m_strMainOp == "Divide")
    fits = apply(Op::Divide, value, operand);
  if (!fits) return itemresult::TargetMissing;
  return expandIn(variables, *target, previous);
}

}  // namespace autorun
