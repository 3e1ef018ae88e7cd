#include "VariableActions.h"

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

void apply(Op op, CVariant& target, const CVariant& operand) {
  if (target.type() == VarType::String) {
    if (op != Op::Plus) return;
    std::string text;
    if (operand.type() == VarType::Bool) text = operand.isTrue() ? "TRUE" : "FALSE";
    else operand.toText(text);
    target = CVariant::string(target.text() + text);
    return;
  }
  if (operand.type() != target.type()) return;
  if (target.type() == VarType::R4 || target.type() == VarType::R8) applyReal(op, target, operand);
  else applyIntegral(op, target, operand);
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
  variable.m_value = m_value;
  if (variable.m_value.type() == VarType::String)
    variable.m_value = CVariant::string(variables.Expand(variable.m_value.text()));
  return itemresult::Ok;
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

  CVariant& value = target->m_value;
  if (m_strMainOp == "Equals") value = operand;
  else if (m_strMainOp == "Plus") apply(Op::Plus, value, operand);
  else if (m_strMainOp == "Minus") apply(Op::Minus, value, operand);
  else if (m_strMainOp == "Times") apply(Op::Times, value, operand);
  else if (m_strMainOp == "Divide") apply(Op::Divide, value, operand);

  if (value.type() == VarType::String) value = CVariant::string(variables.Expand(value.text()));
  return itemresult::Ok;
}

}  // namespace autorun
