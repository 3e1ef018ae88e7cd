/*
 * Loads an object's scripts from numbered data-file sections, lets scripts read and write the
 * fields a subclass lists in its property table, and runs scripts by event name. AccessProperty
 * matches names case-insensitively and requires the variant's type to equal the field's type on
 * both get and put. Names missing from a non-empty table fall through to PutOtherProperty and
 * GetOtherProperty. Refresh follows only a successful put of a table field.
 */
#include "ScriptableObject.h"


#include "AsciiCase.h"
#include "DataFile.h"
#include "Script.h"
#include "ScriptContext.h"

namespace autorun {

namespace {

// The common overload-set helper that lets std::visit take one lambda per field pointer type.
template <class... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

// Gives the variant type a field accepts. For example, an int* field requires I4, and a double*
// field requires R8.
VarType typeOf(const PropertyField& field) {
  return std::visit(Overloaded{[](int*) { return VarType::I4; },
                               [](std::uint32_t*) { return VarType::UI4; },
                               [](bool*) { return VarType::Bool; },
                               [](std::string*) { return VarType::String; },
                               [](double*) { return VarType::R8; }},
                    field);
}

}  // namespace

CScriptableObject::CScriptableObject() = default;
CScriptableObject::~CScriptableObject() = default;

// For section "Button" with numScripts 2, the prefix is "Button_Script_", giving "Button_Script_1"
// and "Button_Script_2". Every script is created, with its section and parent, before any is
// loaded. Script Load results are ignored, and the object's result comes from CElement::Load.
bool CScriptableObject::Load(CDataFile& data) {
  data.GetBool(m_strSection, "mouseMoveable", m_bMouseMoveable);
  int count = 0;
  data.GetDecimal(m_strSection, "numScripts", count);
  const std::string prefix = m_strSection == "Main" ? "Script_" : m_strSection + "_Script_";
  // A script whose section is missing would read nothing and never run.
  for (const int n : data.NumberedSections(prefix, 1, count)) {
    auto script = std::make_unique<CScript>();
    script->m_strSection = prefix + std::to_string(n);
    script->m_pParent = this;
    m_scripts.push_back(std::move(script));
  }
  for (const auto& script : m_scripts) script->Load(data);
  return CElement::Load(data);
}

// An empty table returns NoTable before the fallback, so objects without a table never reach the
// Other-property methods. A uint32 field takes the integer truncated to 32 bits.
int CScriptableObject::AccessProperty(const std::string& name, CVariant& value, bool put) {
  const std::span<const CProperty> table = Properties();
  if (table.empty()) return propertyresult::NoTable;
  for (const CProperty& property : table) {
    if (!ascii::equalsNoCase(property.name, name)) continue;
    const PropertyField field = property.field(*this);
    if (value.type() != typeOf(field)) return propertyresult::WrongType;
    if (put) {
      std::visit(Overloaded{[&](int* p) { *p = static_cast<int>(value.integer()); },
                            [&](std::uint32_t* p) { *p = static_cast<std::uint32_t>(value.integer()); },
                            [&](bool* p) { *p = value.isTrue(); },
                            [&](std::string* p) { *p = value.text(); },
                            [&](double* p) { *p = value.real(); }},
                 field);
      Refresh();
    } else {
      // Numbers of every kind come back as 32-bit integers.
      value = std::visit(Overloaded{[](int* p) { return CVariant::i4(*p); },
                                    [](std::uint32_t* p) { return CVariant::i4(static_cast<std::int32_t>(*p)); },
                                    [](bool* p) { return CVariant::i4(*p ? 1 : 0); },
                                    [](std::string* p) { return CVariant::string(*p); },
                                    [](double* p) { return CVariant::r8(*p); }},
                         field);
    }
    return propertyresult::Ok;
  }
  // A get outside the table always reports Ok, even when GetOtherProperty did not take the name
  // and value is unchanged.
  if (put) return PutOtherProperty(name, value) != 0 ? propertyresult::UnknownProperty : propertyresult::Ok;
  GetOtherProperty(name, value);
  return propertyresult::Ok;
}

void CScriptableObject::Refresh() {}

// Without a context nothing runs. Only the first script with that exact name runs, even when
// several scripts share the name.
void CScriptableObject::FireEvent(const std::string& eventName) {
  CScriptContext* context = Context();
  if (!context) return;
  for (const auto& script : m_scripts) {
    if (script->m_strName == eventName) {
      if (context->Tracing()) context->Note(m_strSection + ": " + eventName + " runs " + script->m_strSection);
      script->Execute(*context);
      return;
    }
  }
  if (context->Tracing()) context->Note(m_strSection + ": " + eventName + ", no script");
}

// The base class takes no extra properties, so a put outside the table returns UnknownProperty.
int CScriptableObject::PutOtherProperty(const std::string&, const CVariant&) { return 1; }

int CScriptableObject::GetOtherProperty(const std::string&, CVariant&) { return 1; }

std::span<const CProperty> CScriptableObject::Properties() const { return {}; }

}  // namespace autorun
