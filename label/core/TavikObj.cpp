/*
 * Archives a field object together with its character format, and keeps that format's face name in
 * a fixed array. CHARFORMAT::Merge copies the masked attributes of another format. Loading resets
 * out-of-range alignment, kind and barcode symbology to their lowest values.
 */
#include "TavikObj.h"

#include <algorithm>


namespace label {

IMPLEMENT_SERIAL(CTavikObj, 1)

std::string CHARFORMAT::FaceName() const {
  // strnlen stops at kFaceSize, so an array without a terminator still gives at most kFaceSize
  // characters.
  return std::string(szFaceName, strnlen(szFaceName, kFaceSize));
}

void CHARFORMAT::SetFaceName(const std::string& face) {
  // At most kFaceSize - 1 bytes are copied and the rest is zero-filled, so the name is always
  // terminated.
  const size_t n = std::min(face.size(), kFaceSize - 1);
  std::memcpy(szFaceName, face.data(), n);
  std::memset(szFaceName + n, 0, kFaceSize - n);
}

bool CHARFORMAT::Merge(const CHARFORMAT& cf, uint32_t mask) {
  // An empty face is refused before anything changes, so a failed merge leaves the format as it
  // was.
  if ((mask & CFM_FACE) && cf.FaceName().empty()) return false;
  const uint32_t effects = mask & kEffectsMask;
  dwEffects = (dwEffects & ~effects) | (cf.dwEffects & effects);
  if (mask & CFM_SIZE) yHeight = cf.yHeight;
  if (mask & CFM_COLOR) crTextColor = cf.crTextColor;
  if (mask & CFM_FACE) SetFaceName(cf.FaceName());
  if (mask & CFM_CHARSET) bCharSet = cf.bCharSet;
  dwMask |= mask;
  cbSize = kSize;
  return true;
}

int32_t AutoFontSize(const CRect& rect) {
  constexpr float AUTO_FONT_RATIO = 0.7692308f;
  return static_cast<int32_t>(static_cast<float>(rect.Height()) * AUTO_FONT_RATIO);
}

void CTavikObj::Serialize(CArchive& ar) {
  CObject::Serialize(ar);
  if (ar.IsStoring()) {
    ar << m_cf.cbSize << m_cf.dwMask << m_cf.dwEffects << m_cf.yHeight << m_cf.yOffset << m_cf.crTextColor
       << m_cf.bCharSet << m_cf.bPitchAndFamily << m_cf.FaceName();
    ar << m_nKind << m_nAlign << m_crColor << m_rect << m_strText << m_strStandardText << m_strDBLink
       << m_bSuchfeld << m_bAuto << m_nSchriftgroesse;
    // The symbology is archived only for barcode fields, so loading reads it under the same
    // condition.
    if (m_nKind == FIELD_BARCODE) ar << m_nStrichcode;
  } else {
    std::string face;
    ar >> m_cf.cbSize >> m_cf.dwMask >> m_cf.dwEffects >> m_cf.yHeight >> m_cf.yOffset >> m_cf.crTextColor >>
        m_cf.bCharSet >> m_cf.bPitchAndFamily >> face;
    ar >> m_nKind >> m_nAlign >> m_crColor >> m_rect >> m_strText >> m_strStandardText >> m_strDBLink >>
        m_bSuchfeld >> m_bAuto >> m_nSchriftgroesse;
    if (m_nKind == FIELD_BARCODE) ar >> m_nStrichcode;
    m_cf.SetFaceName(face);
    if (m_nAlign < ALIGN_LEFT || m_nAlign > ALIGN_RIGHT) m_nAlign = ALIGN_LEFT;
    if (m_nKind < FIELD_TEXT || m_nKind > FIELD_BARCODE) m_nKind = FIELD_TEXT;
    if (m_nStrichcode < STRICHCODE_EAN13 || m_nStrichcode > STRICHCODE_CODE128) m_nStrichcode = STRICHCODE_EAN13;
  }
}

}  // namespace label
