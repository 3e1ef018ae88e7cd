#pragma once
// The root of every project object: page, elements, scripts and script items.
// Each object reads its own section of the data file.

#include <string>
#include <string_view>

namespace autorun {

class CDataFile;
class CIdManager;
class CPaintContext;  // supplied by the window side
class CScriptContext;

struct CPoint {
  int x = 0;
  int y = 0;
};

struct CRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

class CElement {
 public:
  CElement();
  virtual ~CElement();
  CElement(const CElement&) = delete;
  CElement& operator=(const CElement&) = delete;

  virtual bool HitTest(CPoint point) const;
  virtual bool Paint(CPaintContext& context);
  virtual void GetRect(CRect& rect) const;
  // Reads the common keys of the object's section: "id", "type", "name",
  // "xpos", "ypos" and "cursor". A non-empty id is registered in the id table.
  virtual bool Load(CDataFile& data);
  virtual void Renumber();
  virtual CElement* FindBySerial(int serial);
  virtual bool IsPressed() const;

  // The context of the tree the object lives in: the one its root (the
  // document, or whatever a test loads alone) was given; null outside a tree.
  CScriptContext* Context() const;
  void SetContext(CScriptContext* context) { m_pContext = context; }
  // A project-relative path as a full path (see CProjectFolders::Resolve);
  // outside a tree the path as it is.
  std::string ResolvePath(std::string_view path) const;

  int m_nXPos = 0;
  int m_nYPos = 0;
  std::string m_strId;
  std::string m_strSection;
  std::string m_strType;
  std::string m_strName;
  std::string m_strCursor = "arrow";
  CElement* m_pParent = nullptr;
  bool m_bPressed = false;
  bool m_bMouseMoveable = false;
  const int m_nSerial;

 private:
  friend class CIdManager;
  CScriptContext* m_pContext = nullptr;
  CIdManager* m_pIdTable = nullptr;  // where the id is registered, so that it can be dropped with the object
};

}  // namespace autorun
