#pragma once
// An object that owns elements: the document (which holds the page) and the
// page (which holds the elements). The list order is the painting order:
// later children are drawn over earlier ones and win hit-tests.

#include <memory>
#include <span>
#include <vector>

#include "ScriptableObject.h"

namespace autorun {

class CElementContainer : public CScriptableObject {
 public:
  // Reads "width" and "height" (decimal), then the scripts and common keys.
  bool Load(CDataFile& data) override;
  // The children in list order, each where it meets the update region.
  bool Paint(CPaintContext& context) override;
  // Child n (from 1) reads "Element_n" in a container of section "Main", else
  // "<section>_Element_n"; then it renumbers its own children.
  void Renumber() override;
  CElement* FindBySerial(int serial) override;

  virtual void GetSize(int& width, int& height) const;
  virtual void SetSize(int width, int height);
  // The last child that reports a hit: the one drawn on top.
  virtual CElement* HitTestChildren(CPoint point) const;

  // Takes the child, makes this container its parent and renumbers: the
  // child reads the section of its position.
  void AddElement(std::unique_ptr<CElement> child);
  const std::vector<std::unique_ptr<CElement>>& Children() const { return m_children; }
  // The children before the first that failed to load: those drawn and hit.
  std::span<const std::unique_ptr<CElement>> LoadedChildren() const { return {m_children.data(), m_nLoaded}; }

 protected:
  // Loads the children in order; when one fails, it and those after it stay
  // unloaded: they are neither drawn nor hit.
  bool LoadChildren(CDataFile& data);
  void DestroyChildren();
  // Gives the child at the index the section of its position.
  virtual void RenumberChild(size_t index);

  int m_nWidth = 0;
  int m_nHeight = 0;

 private:
  std::vector<std::unique_ptr<CElement>> m_children;
  size_t m_nLoaded = 0;  // children before the first that failed to load
};

}  // namespace autorun
