#include "TavikObj.h"

#include <algorithm>

#include "FieldEdit.h"

namespace label {

IMPLEMENT_SERIAL(CTavikObj, 1)

std::string CHARFORMAT::FaceName() const {
  return std::string(szFaceName, strnlen(szFaceName, kFaceSize));
}

void CHARFORMAT::SetFaceName(const std::string& face) {
  const size_t n = std::min(face.size(), kFaceSize - 1);
  std::memcpy(szFaceName, face.data(), n);
  std::memset(szFaceName + n, 0, kFaceSize - n);
}

int32_t AutoFontSize(const CRect& rect) {
  constexpr float AUTO_FONT_RATIO = 0.7692308f;
  return static_cast<int32_t>(static_cast<float>(rect.Height()) * AUTO_FONT_RATIO);
}

CTavikObj::~CTavikObj() { delete m_pEdit; }

void CTavikObj::RefreshFromEdit() {
  if (!m_pEdit) return;
  // Platform alignment: bit 0 alone is left, bit 1 alone right, both centre.
  const unsigned a = m_pEdit->ParagraphAlignment();
  if (a & 1) m_nAlign = ALIGN_LEFT;
  if (a & 2) m_nAlign = ALIGN_RIGHT;
  if ((a & 3) == 3) m_nAlign = ALIGN_CENTER;
  m_strText = m_pEdit->Text();
  m_cf = m_pEdit->CharFormat();
}

void CTavikObj::CommitEdit() {
  RefreshFromEdit();
  delete m_pEdit;
  m_pEdit = nullptr;
}

void CTavikObj::Serialize(CArchive& ar) {
  CObject::Serialize(ar);
  if (ar.IsStoring()) {
    RefreshFromEdit();
    ar << m_cf.cbSize << m_cf.dwMask << m_cf.dwEffects << m_cf.yHeight << m_cf.yOffset << m_cf.crTextColor
       << m_cf.bCharSet << m_cf.bPitchAndFamily << m_cf.FaceName();
    ar << m_nKind << m_nAlign << m_crColor << m_rect << m_strText << m_strStandardText << m_strDBLink
       << m_bSuchfeld << m_bAuto << m_nSchriftgroesse;
  } else {
    std::string face;
    ar >> m_cf.cbSize >> m_cf.dwMask >> m_cf.dwEffects >> m_cf.yHeight >> m_cf.yOffset >> m_cf.crTextColor >>
        m_cf.bCharSet >> m_cf.bPitchAndFamily >> face;
    ar >> m_nKind >> m_nAlign >> m_crColor >> m_rect >> m_strText >> m_strStandardText >> m_strDBLink >>
        m_bSuchfeld >> m_bAuto >> m_nSchriftgroesse;
    m_cf.SetFaceName(face);
    if (m_nAlign < ALIGN_LEFT || m_nAlign > ALIGN_RIGHT) m_nAlign = ALIGN_LEFT;
    if (m_nKind < FIELD_TEXT || m_nKind > FIELD_PRICE_EURO) m_nKind = FIELD_TEXT;
  }
}

}  // namespace label
