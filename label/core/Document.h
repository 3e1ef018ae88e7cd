#pragma once
// What the core knows of a document: the picture items that belong to it and
// the symbol cache its symbol fields take their pictures from. The stack
// document derives from it; the archive stream carries a pointer to it, so
// that symbol fields take their pictures while they load. Without a document
// (or one without a symbol cache) symbol fields are read as stored.

#include <string>
#include <vector>

namespace label {

class CPictureItem;

// The symbol cache as symbol fields see it: the picture of a symbol by name,
// shared by all fields that show it.
class CSymbolSource {
 public:
  virtual ~CSymbolSource() = default;
  // The picture, or nullptr (after a message) when it cannot be had. Each
  // successful acquire is matched by one release.
  virtual CPictureItem* AcquireSymbol(const std::string& name, class CDocument* doc) = 0;
  virtual void ReleaseSymbol(const std::string& name) = 0;
};

class CDocument {
 public:
  explicit CDocument(CSymbolSource* symbols = nullptr) : m_pSymbols(symbols) {}
  virtual ~CDocument();
  CDocument(const CDocument&) = delete;
  CDocument& operator=(const CDocument&) = delete;

  CSymbolSource* Symbols() const { return m_pSymbols; }
  const std::vector<CPictureItem*>& Items() const { return m_items; }

 private:
  friend class CPictureItem;
  void AddItem(CPictureItem* item);
  void RemoveItem(CPictureItem* item);

  CSymbolSource* m_pSymbols;
  std::vector<CPictureItem*> m_items;
};

}  // namespace label
