/*
 * Gives each project object a serial number, reads its common keys and registers a non-empty id in
 * the id table of its tree's context. The context is found through the chain of parents, so the
 * parent or context must be set before Load for the id to be registered. The destructor removes
 * the object from that table. The other virtual methods are defaults that derived objects
 * override.
 */
#include "Element.h"

#include "DataFile.h"
#include "ScriptContext.h"

namespace autorun {

namespace {
// Serials are never reused, even across documents loaded in the same process.
int g_nNextSerial = 0;  // one counter for the whole process
}

// m_nSerial is const, so it can only be set here in the initialiser list.
CElement::CElement() : m_nSerial(g_nNextSerial++) {}

CElement::~CElement() {
  // The id table must never point at a destroyed object (a temporary PreLoad
  // script may carry an id).
  if (m_pIdTable) m_pIdTable->Unregister(this);
}

bool CElement::HitTest(CPoint) const { return false; }

bool CElement::Paint(CPaintContext&) { return true; }

void CElement::GetRect(CRect& rect) const {
  rect.left = m_nXPos;
  rect.top = m_nYPos;
  // No size: the base object covers only its position.
  rect.right = 0;
  rect.bottom = 0;
}

bool CElement::Load(CDataFile& data) {
  data.GetString(m_strSection, "id", m_strId);
  data.GetString(m_strSection, "type", m_strType);
  data.GetString(m_strSection, "name", m_strName);
  data.GetInt(m_strSection, "xpos", m_nXPos);
  data.GetInt(m_strSection, "ypos", m_nYPos);
  data.GetString(m_strSection, "cursor", m_strCursor);
  if (!m_strId.empty()) {
    // Without a context the id is not registered, and Find cannot find this object.
    if (CScriptContext* context = Context()) context->Ids().Register(m_strId, this);
  }
  return true;
}

CScriptContext* CElement::Context() const {
  // The nearest object up the chain that has its own context wins.
  for (const CElement* object = this; object; object = object->m_pParent) {
    if (object->m_pContext) return object->m_pContext;
  }
  return nullptr;
}

std::string CElement::ResolvePath(std::string_view path) const {
  const CScriptContext* context = Context();
  return context ? context->Folders().Resolve(path) : std::string(path);
}

void CElement::Renumber() {}

// An object without children can only match itself.
CElement* CElement::FindBySerial(int serial) { return serial == m_nSerial ? this : nullptr; }

bool CElement::IsPressed() const { return m_bPressed; }

}  // namespace autorun
