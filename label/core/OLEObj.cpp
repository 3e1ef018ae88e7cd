/*
 * Manages a symbol field's picture, which is taken from and given back to its document's symbol
 * cache, and archives the field. SetSymbol releases the old picture before acquiring a new one.
 * m_pSymbols records the source only when a picture was found, so ReleasePicture returns it to the
 * right cache. Loading resolves the picture only when the archive's document has a cache.
 */
#include "OLEObj.h"

#include "Document.h"
#include "MessageSeam.h"
#include "PictureItem.h"
#include "Units.h"

namespace label {

IMPLEMENT_SERIAL(COLEObj, 0)

COLEObj::~COLEObj() { ReleasePicture(); }

void COLEObj::ReleasePicture() {
  // Without both the item and its source there is nothing to give back.
  if (m_pItem && m_pSymbols) m_pSymbols->ReleaseSymbol(m_strSymbol);
  m_pItem = nullptr;
  m_pSymbols = nullptr;
}

bool COLEObj::SetSymbol(const std::string& name, CDocument* doc) {
  CSymbolSource* symbols = doc ? doc->Symbols() : nullptr;
  // The picture held is the one the cache would give again (a fill's row
  // naming the template's own symbol).
  if (m_pItem && symbols && m_pSymbols == symbols && m_strSymbol == name) return true;
  ReleasePicture();
  m_strSymbol = name;
  if (symbols) m_pItem = symbols->AcquireSymbol(name, doc);
  // The source is recorded only with a picture, so a failed lookup leaves nothing to release.
  if (m_pItem) m_pSymbols = symbols;
  return m_pItem != nullptr;
}

bool COLEObj::SetSymbolOrKein(const std::string& name, CDocument* doc) {
  if (SetSymbol(name, doc)) return true;
  messages::inform(QStringLiteral("Das Symbol wird auf _kein Symbol_ gesetzt."));
  return SetSymbol(kKeinSymbol, doc);
}

void COLEObj::FitWidthToPicture(const CSize& labelSize) {
  if (!m_pItem) return;
  const QSize natural = m_pItem->NaturalSize();
  if (natural.height() <= 0 || labelSize.cx == 0) return;
  const long double h = m_rect.Height();
  const long double ratio = static_cast<long double>(natural.width()) / natural.height();
  const long double aspect = static_cast<long double>(labelSize.cy) / labelSize.cx;
  // For example, a natural size of 2000×1000 (ratio 2) on a label 500 wide and 250 high (aspect
  // 0.5), at height 100, gives right = left + 100.
  m_rect.right = m_rect.left + static_cast<int32_t>(h * ratio * aspect);
}

void COLEObj::FitHeightToPicture(const CSize& labelSize) {
  if (!m_pItem) return;
  const QSize n = m_pItem->NaturalSize();
  m_rect.bottom = m_rect.top + symbolHeightForWidth(m_rect.Width(), n.width(), n.height(), labelSize.cx, labelSize.cy);
}

void COLEObj::Serialize(CArchive& ar) {
  CObject::Serialize(ar);
  if (ar.IsStoring()) {
    ar << m_rect << m_bAuto << m_bSuchfeld << m_strDBLink << m_strSymbol;
    return;
  }
  ar >> m_rect >> m_bAuto >> m_bSuchfeld >> m_strDBLink >> m_strSymbol;
  // Without a symbol cache (command-line conversions) the field is read as it is.
  if (!ar.m_pDocument || !ar.m_pDocument->Symbols()) return;
  SetSymbolOrKein(m_strSymbol, ar.m_pDocument);
}

}  // namespace label
