#pragma once
// One field of a layout or a label: text, price (DM, Euro), barcode or, in
// layouts only, symbol.

#include <cstdint>
#include <string>

#include "Archive.h"

namespace label {

enum FieldKind : int32_t {
  FIELD_TEXT = 0,
  FIELD_SYMBOL = 1,
  FIELD_PRICE_DM = 2,
  FIELD_PRICE_EURO = 3,
  // Its text is drawn as a barcode of the symbology m_nStrichcode.
  FIELD_BARCODE = 4
};
// The symbologies of a barcode field: EAN-13 and EAN-8 for articles, Code 128
// for any other text.
enum StrichcodeArt : int32_t { STRICHCODE_EAN13 = 0, STRICHCODE_EAN8 = 1, STRICHCODE_CODE128 = 2 };
enum FieldAlign : int32_t { ALIGN_LEFT = 0, ALIGN_CENTER = 1, ALIGN_RIGHT = 2 };

// Character format of a field, laid out like the rich edit control's record.
struct CHARFORMAT {
  static constexpr uint32_t kSize = 60;
  static constexpr uint32_t CFM_BOLD = 0x00000001;
  static constexpr uint32_t CFM_ITALIC = 0x00000002;
  static constexpr uint32_t CFM_UNDERLINE = 0x00000004;
  static constexpr uint32_t CFM_STRIKEOUT = 0x00000008;
  static constexpr uint32_t CFM_CHARSET = 0x08000000;
  static constexpr uint32_t CFM_FACE = 0x20000000;
  static constexpr uint32_t CFM_COLOR = 0x40000000;
  static constexpr uint32_t CFM_SIZE = 0x80000000;
  static constexpr uint32_t CFE_BOLD = 0x1;
  static constexpr uint32_t CFE_ITALIC = 0x2;
  static constexpr uint32_t CFE_UNDERLINE = 0x4;
  static constexpr uint32_t CFE_STRIKEOUT = 0x8;
  // The four effects a field's style sets (the style list's entry i is the effect bits i).
  static constexpr uint32_t kEffectsMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT;
  static constexpr uint8_t DEFAULT_CHARSET = 1;
  static constexpr uint8_t SYMBOL_CHARSET = 2;
  static constexpr size_t kFaceSize = 32;

  uint32_t cbSize = 0;
  uint32_t dwMask = 0;
  uint32_t dwEffects = 0;
  int32_t yHeight = 0;
  int32_t yOffset = 0;
  uint32_t crTextColor = 0;
  uint8_t bCharSet = 0;
  uint8_t bPitchAndFamily = 0;
  char szFaceName[kFaceSize] = {};

  std::string FaceName() const;
  // Keeps at most 31 characters and the terminating NUL.
  void SetFaceName(const std::string& face);
  // Takes the members named by `mask` from `cf`, as a rich edit control's
  // default format takes them; false (and nothing changed) when they cannot
  // be taken: an empty face name.
  bool Merge(const CHARFORMAT& cf, uint32_t mask);
};

// The colour of a field's text while it shows its default text.
constexpr uint32_t kGreyText = 0x888888;

// Character height that follows the field height: height x 0.7692308.
int32_t AutoFontSize(const CRect& rect);

class CTavikObj : public CObject {
  DECLARE_SERIAL(CTavikObj)

 public:
  CTavikObj() = default;

  void Serialize(CArchive& ar) override;

  int32_t m_nSchriftgroesse = 0;
  int32_t m_bAuto = 0;
  int32_t m_bSuchfeld = 0;
  std::string m_strDBLink;
  std::string m_strStandardText;
  CHARFORMAT m_cf;
  uint32_t m_crColor = 0;
  int32_t m_nKind = FIELD_TEXT;
  int32_t m_nAlign = ALIGN_LEFT;
  std::string m_strText;
  CRect m_rect;
  // FIELD_BARCODE only: the symbology. Stored after the other members, only
  // by barcode fields, so that files without them stay as they always were.
  int32_t m_nStrichcode = STRICHCODE_EAN13;
};

}  // namespace label
