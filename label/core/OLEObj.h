#pragma once
// A symbol field of a label. Its picture comes from the symbol cache of its
// document, which shares one picture item among all fields of a symbol.

#include <cstdint>
#include <string>

#include "Archive.h"

namespace label {

class CDocument;
class CPictureItem;
class CSymbolSource;

// The symbol that shows the empty picture "leer.bmp".
inline const std::string kKeinSymbol = "kein Symbol";

class COLEObj : public CObject {
  DECLARE_SERIAL(COLEObj)

 public:
  COLEObj() = default;
  ~COLEObj() override;

  void Serialize(CArchive& ar) override;

  // Gives back the picture held (if any), then takes the picture of `name`
  // from the document's symbol cache. m_strSymbol becomes `name` either way;
  // the result is whether a picture was found (the cache has told the user
  // why not).
  bool SetSymbol(const std::string& name, CDocument* doc);
  // SetSymbol, and when that finds no picture, "Das Symbol wird auf _kein
  // Symbol_ gesetzt." and the picture of "kein Symbol". False when even that
  // cannot be had: the caller drops the field where the rules say so.
  bool SetSymbolOrKein(const std::string& name, CDocument* doc);
  // Gives back the picture held, if any.
  void ReleasePicture();
  // Automatic width: the right edge follows the picture's aspect ratio on a
  // label of `labelSize` (the paper format's label width and height).
  void FitWidthToPicture(const CSize& labelSize);
  // The other way round: the bottom edge follows the width.
  void FitHeightToPicture(const CSize& labelSize);

  CPictureItem* m_pItem = nullptr;  // shared through the symbol cache; never saved
  CSymbolSource* m_pSymbols = nullptr;  // where m_pItem came from
  int32_t m_bAuto = 0;
  int32_t m_bSuchfeld = 0;
  std::string m_strDBLink;
  std::string m_strSymbol;
  CRect m_rect{10, 10, 210, 210};
};

}  // namespace label
