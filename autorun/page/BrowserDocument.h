#pragma once
// The document: it lives as long as the window and holds the page of the
// moment, the variables (kept across page changes) and the id table. A page
// change clears it and loads it from another data file.

#include "ElementContainer.h"
#include "ScriptContext.h"

namespace autorun {

class CBrowser;
class CPageWindow;

class CBrowserDocument : public CElementContainer {
 public:
  explicit CBrowserDocument(CPageWindow* window = nullptr);
  ~CBrowserDocument() override;

  // Appends the built-in variables, then creates the page and loads it.
  bool Load(CDataFile& data) override;
  // Fires "OnUnload" on the page, then destroys it and clears the id table.
  void Clear();

  // The page, or null before the first load.
  CBrowser* Page() const;
  // The topmost element of the page at the point, or null.
  CElement* ElementAt(CPoint point) const;

  CScriptContext& Context() { return m_context; }

 protected:
  // The page keeps its section "Main".
  void RenumberChild(size_t index) override;

 private:
  CPageWindow* const m_pWindow;
  CScriptContext m_context;
};

}  // namespace autorun
