/*
 * Runs the element's script for a control event, with the event's parameters as a frame of local
 * variables pushed before it and popped after it. Without a context nothing runs.
 */
#include "ControlHost.h"

#include "ScriptContext.h"

namespace autorun {

void CControlHost::FireControlEvent(const std::string& eventName, CVariableList parameters) {
  CScriptContext* context = Context();
  if (!context) return;
  CVariableStores& variables = context->Variables();
  variables.PushFrame(std::move(parameters));
  FireEvent(eventName);
  variables.PopFrame();
}

}  // namespace autorun
