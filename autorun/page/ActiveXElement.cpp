/*
 * Makes and hosts a control for a page element and routes script access to it. Load reads the
 * element's keys, then builds a host widget under the page window's control parent and asks the
 * control factory for the named control inside it. Properties in the element's own table are
 * handled by the base class; any other property, and every method call, goes to the control when
 * one was made. Refresh keeps the host on the element's rectangle and the control filling the
 * host, both at the clamped size.
 */
#include "ActiveXElement.h"

#include <QWidget>

#include "Browser.h"
#include "ControlDispatch.h"
#include "ControlFactory.h"
#include "Cp1252.h"
#include "DataFile.h"
#include "PageWindow.h"
#include "ScriptContext.h"

namespace autorun {

namespace {
// Only this class's property table uses this cast, where the object is known to be a
// CActiveXElement.
CActiveXElement& self(CScriptableObject& o) { return static_cast<CActiveXElement&>(o); }
}  // namespace

CActiveXElement::CActiveXElement() = default;

CActiveXElement::~CActiveXElement() {
  // The sink goes first: a control dying must not fire events into a dead element.
  m_pSink.reset();
  delete m_pHost;
}

bool CActiveXElement::Load(CDataFile& data) {
  data.GetInt(m_strSection, "width", m_nWidth);
  data.GetInt(m_strSection, "height", m_nHeight);
  data.GetString(m_strSection, "controlName", m_strControlName);
  // Read after "controlName", so a "CLSID" key wins when both are given.
  data.GetString(m_strSection, "CLSID", m_strControlName);
  data.GetBool(m_strSection, "dropTarget", m_bDropTarget);
  CScriptableObject::Load(data);

  // Without a page or page window the host has no parent; it is still made but never shown.
  const CBrowser* page = CBrowser::PageOf(this);
  QWidget* parent = page && page->Window() ? page->Window()->ControlParent() : nullptr;
  m_pHost = new QWidget(parent);
  m_pHost->setObjectName(QStringLiteral("ActiveXHost"));
  // The host's accessible label is the element's id, or the control name when the id is empty,
  // converted from Windows-1252.
  const QString label = QString::fromStdU16String(cp1252::toUtf16(m_strId.empty() ? m_strControlName : m_strId));
  m_pHost->setAccessibleName(label);
  // A null result leaves an empty host; no event sink is made then.
  m_pControl = CControlFactory::Instance().Create(m_strControlName, m_pHost, Context());
  if (m_pControl) {
    m_pHost->setFocusProxy(m_pControl);
    if (m_pControl->accessibleName().isEmpty()) m_pControl->setAccessibleName(label);
    m_pControl->setAcceptDrops(m_bDropTarget);
    m_pSink = std::make_unique<CControlEventSink>(*m_pControl, *this);
  } else if (Context() && Context()->Tracing()) {
    Context()->Note(m_strSection + ": no control \"" + m_strControlName + "\" can be made here; its area stays empty");
  }
  // Placing the host before it is shown keeps it from appearing at a wrong spot first.
  Refresh();
  if (parent) m_pHost->show();
  return true;
}

void CActiveXElement::GetRect(CRect& rect) const {
  rect = {m_nXPos, m_nYPos, m_nXPos + m_nWidth, m_nYPos + m_nHeight};
}

// Half-open on the right and bottom: with xpos 10 and width 5, x from 10 to 14 hits and 15 does
// not.
bool CActiveXElement::HitTest(CPoint point) const {
  return point.x >= m_nXPos && point.x < m_nXPos + m_nWidth && point.y >= m_nYPos && point.y < m_nYPos + m_nHeight;
}

void CActiveXElement::Refresh() {
  // Negative sizes from scripts become 0, so Qt never gets a negative geometry.
  const QSize size(std::max(m_nWidth, 0), std::max(m_nHeight, 0));
  if (m_pHost) m_pHost->setGeometry(QRect(QPoint(m_nXPos, m_nYPos), size));
  // The control fills its host at once, shown or not.
  if (m_pControl) m_pControl->setGeometry(QRect(QPoint(0, 0), size));
}

int CActiveXElement::PutOtherProperty(const std::string& name, const CVariant& value) {
  if (!m_pControl) return propertyresult::UnknownProperty;
  // What the control answers is not passed on: the put is done.
  putControlProperty(*m_pControl, name, value);
  return propertyresult::Ok;
}

int CActiveXElement::GetOtherProperty(const std::string& name, CVariant& value) {
  if (!m_pControl) return propertyresult::UnknownProperty;
  // The control decides the type; a value it cannot give leaves the variable as it was.
  CVariant answer;
  if (getControlProperty(*m_pControl, name, answer) == dispatchresult::Ok) value = std::move(answer);
  return propertyresult::Ok;
}

// Without a control the result is left as it was.
void CActiveXElement::InvokeMethod(const std::string& name, const std::vector<CVariant>& arguments, CVariant& result) {
  if (m_pControl) invokeControlMethod(*m_pControl, name, arguments, result);
}

std::span<const CProperty> CActiveXElement::Properties() const {
  // One static table serves every instance; each entry maps a property name to the field of the
  // object it is given.
  static const CProperty table[] = {
      {"xpos", [](CScriptableObject& o) -> PropertyField { return &o.m_nXPos; }},
      {"ypos", [](CScriptableObject& o) -> PropertyField { return &o.m_nYPos; }},
      {"width", [](CScriptableObject& o) -> PropertyField { return &self(o).m_nWidth; }},
      {"height", [](CScriptableObject& o) -> PropertyField { return &self(o).m_nHeight; }},
      {"mouseMoveable", [](CScriptableObject& o) -> PropertyField { return &o.m_bMouseMoveable; }},
  };
  return table;
}

}  // namespace autorun
