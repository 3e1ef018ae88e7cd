/*
 * Keeps an ordered list of owned children, with m_nLoaded marking the leading part that loaded.
 * Paint and hit tests use only that part, and each child's section name is derived from its
 * position in the list.
 */
#include "ElementContainer.h"

#include "DataFile.h"

namespace autorun {

bool CElementContainer::Load(CDataFile& data) {
  // The container's own size is read before the base class reads its scripts and common keys.
  data.GetDecimal(m_strSection, "width", m_nWidth);
  data.GetDecimal(m_strSection, "height", m_nHeight);
  return CScriptableObject::Load(data);
}

bool CElementContainer::LoadChildren(CDataFile& data) {
  // Reset first, so that a reload that fails early leaves no stale count behind.
  m_nLoaded = 0;
  for (const auto& child : m_children) {
    // Stops at the first failure: with five children where the third fails, m_nLoaded stays at 2.
    if (!child->Load(data)) return false;
    ++m_nLoaded;
  }
  return true;
}

void CElementContainer::DestroyChildren() {
  m_children.clear();
  m_nLoaded = 0;
}

bool CElementContainer::Paint(CPaintContext& context) {
  for (const auto& child : LoadedChildren()) child->Paint(context);
  return true;
}

void CElementContainer::RenumberChild(size_t index) {
  CElement& child = *m_children[index];
  // Index 0 in "Main" gives "Element_1"; index 3 in "Element_2" gives "Element_2_Element_4".
  child.m_strSection = (m_strSection == "Main" ? "Element_" : m_strSection + "_Element_") + std::to_string(index + 1);
  child.Renumber();
}

void CElementContainer::Renumber() {
  for (size_t i = 0; i < m_children.size(); ++i) RenumberChild(i);
}

CElement* CElementContainer::FindBySerial(int serial) {
  // The container itself is checked first, then each child's subtree in list order.
  if (CElement* self = CScriptableObject::FindBySerial(serial)) return self;
  for (const auto& child : m_children) {
    if (CElement* found = child->FindBySerial(serial)) return found;
  }
  return nullptr;
}

void CElementContainer::GetSize(int& width, int& height) const {
  width = m_nWidth;
  height = m_nHeight;
}

void CElementContainer::SetSize(int width, int height) {
  m_nWidth = width;
  m_nHeight = height;
}

CElement* CElementContainer::HitTestChildren(CPoint point) const {
  CElement* hit = nullptr;
  for (const auto& child : LoadedChildren()) {
    // There is no break, so the last child that reports a hit wins, which is the one painted on
    // top.
    if (child->HitTest(point)) hit = child.get();
  }
  return hit;
}

void CElementContainer::AddElement(std::unique_ptr<CElement> child) {
  child->m_pParent = this;
  m_children.push_back(std::move(child));
  // Appending moves no other child, so renumbering the new one renumbers all.
  RenumberChild(m_children.size() - 1);
}

}  // namespace autorun
