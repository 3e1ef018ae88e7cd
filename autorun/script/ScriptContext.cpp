#include "ScriptContext.h"

namespace autorun {

namespace {
CScriptContext* g_pContext = nullptr;
}

CScriptContext::CScriptContext() : m_pPrevious(g_pContext) { g_pContext = this; }

CScriptContext::~CScriptContext() {
  // Objects still holding ids unregister from whatever context is current.
  m_ids.Clear();
  g_pContext = m_pPrevious;
}

CScriptContext* CScriptContext::current() { return g_pContext; }

}  // namespace autorun
