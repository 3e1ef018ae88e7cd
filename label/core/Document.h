#pragma once
// What the core knows of a document: the picture items that belong to it.
// The stack document derives from it; the archive stream carries a pointer
// to it so that symbol fields can take their pictures while they load.

#include <vector>

namespace label {

class CPictureItem;

class CDocument {
 public:
  CDocument() = default;
  virtual ~CDocument();
  CDocument(const CDocument&) = delete;
  CDocument& operator=(const CDocument&) = delete;

  const std::vector<CPictureItem*>& Items() const { return m_items; }

 private:
  friend class CPictureItem;
  void AddItem(CPictureItem* item);
  void RemoveItem(CPictureItem* item);

  std::vector<CPictureItem*> m_items;
};

}  // namespace label
