#pragma once
// An element that hosts a control: scripts set and get the control's
// properties by name through AccessProperty, call its methods by name, and
// its events run the element's scripts of the same name.

#include <string>
#include <vector>

#include "ScriptableObject.h"
#include "Variables.h"

namespace autorun {

class CControlHost : public CScriptableObject {
 public:
  // Calls the control's method with the arguments in declaration order and
  // stores its answer in result (empty for a method without one). A host
  // whose control could not be made does nothing.
  virtual void InvokeMethod(const std::string& name, const std::vector<CVariant>& arguments, CVariant& result) = 0;

  // Runs the element's script named like the event with the event's
  // parameters as local variables (scope 2); they are gone afterwards.
  void FireControlEvent(const std::string& eventName, CVariableList parameters);
};

}  // namespace autorun
