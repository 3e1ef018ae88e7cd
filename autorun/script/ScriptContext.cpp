#include "ScriptContext.h"

namespace autorun {

CScriptContext::CScriptContext() = default;

// Objects that still hold ids forget the table that goes away.
CScriptContext::~CScriptContext() { m_ids.Clear(); }

}  // namespace autorun
