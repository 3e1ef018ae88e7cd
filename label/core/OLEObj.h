#pragma once
// A symbol field of a label. Its picture comes from the symbol cache of the
// application, which shares one picture item among all fields of a symbol.

#include <cstdint>
#include <string>

#include "Archive.h"

namespace label {

class CPictureItem;

class COLEObj : public CObject {
  DECLARE_SERIAL(COLEObj)

 public:
  COLEObj() = default;
  ~COLEObj() override;

  void Serialize(CArchive& ar) override;

  // Gives back the picture held (if any), then takes the picture of `name`
  // from the symbol cache. m_strSymbol becomes `name` either way; the result
  // is whether a picture was found (the cache has told the user why not).
  bool SetSymbol(const std::string& name, CDocument* doc);
  // Gives back the picture held, if any.
  void ReleasePicture();
  // Automatic width: the right edge follows the picture's aspect ratio on a
  // label of `labelSize` (the paper format's label width and height).
  void FitWidthToPicture(const CSize& labelSize);

  CPictureItem* m_pItem = nullptr;  // shared through the symbol cache; never saved
  int32_t m_bAuto = 0;
  int32_t m_bSuchfeld = 0;
  std::string m_strDBLink;
  std::string m_strSymbol;
  CRect m_rect{10, 10, 210, 210};
};

}  // namespace label
