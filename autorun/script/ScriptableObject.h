#pragma once
// An object that owns scripts and that scripts can address by property name.
// Subclasses describe their properties in a table; the access protocol and
// its result codes live here.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "Element.h"
#include "Variant.h"

namespace autorun {

class CScript;

// Result codes of AccessProperty.
namespace propertyresult {
constexpr int Ok = 0;
constexpr int NoTable = 1;          // the object has no properties at all
constexpr int UnknownProperty = 3;  // a put that the object could not take
constexpr int WrongType = 6;        // the variant's type is not the property's
}  // namespace propertyresult

// One property: its name and where its value lives. The field's type fixes
// the variant type it takes: int (code 3), colour as uint32 (19), bool (11),
// string (8), double for bgTransparency (5).
using PropertyField = std::variant<int*, std::uint32_t*, bool*, std::string*, double*>;

class CScriptableObject;

struct CProperty {
  const char* name;
  PropertyField (*field)(CScriptableObject& object);
};

class CScriptableObject : public CElement {
 public:
  CScriptableObject();
  ~CScriptableObject() override;

  // Reads "mouseMoveable" and "numScripts", loads the scripts, then the common keys.
  bool Load(CDataFile& data) override;

  // Gets (put false) or sets (put true) a property by name; see propertyresult.
  virtual int AccessProperty(const std::string& name, CVariant& value, bool put);
  // Called after a successful put.
  virtual void Refresh();
  // Runs the first script whose name equals the event name exactly.
  virtual void FireEvent(const std::string& eventName);
  // Properties outside the table (hosted controls answer them); 1 = not taken.
  virtual int PutOtherProperty(const std::string& name, const CVariant& value);
  virtual int GetOtherProperty(const std::string& name, CVariant& value);

  const std::vector<std::unique_ptr<CScript>>& Scripts() const { return m_scripts; }

 protected:
  // The property table; empty for objects that have none.
  virtual std::span<const CProperty> Properties() const;

 private:
  std::vector<std::unique_ptr<CScript>> m_scripts;
};

}  // namespace autorun
