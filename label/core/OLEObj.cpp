#include "OLEObj.h"

#include "MessageSeam.h"
#include "PictureItem.h"
#include "TavikSorvia.h"

namespace label {

IMPLEMENT_SERIAL(COLEObj, 0)

COLEObj::~COLEObj() { ReleasePicture(); }

void COLEObj::ReleasePicture() {
  if (!m_pItem) return;
  if (CTavikSorviaApp* app = CTavikSorviaApp::Current()) app->ReleaseSymbol(m_strSymbol);
  m_pItem = nullptr;
}

bool COLEObj::SetSymbol(const std::string& name, CDocument* doc) {
  ReleasePicture();
  m_strSymbol = name;
  if (CTavikSorviaApp* app = CTavikSorviaApp::Current()) m_pItem = app->AcquireSymbol(name, doc);
  return m_pItem != nullptr;
}

void COLEObj::FitWidthToPicture(const CSize& labelSize) {
  if (!m_pItem) return;
  const QSize natural = m_pItem->NaturalSize();
  if (natural.height() <= 0 || labelSize.cx == 0) return;
  const long double h = m_rect.Height();
  const long double ratio = static_cast<long double>(natural.width()) / natural.height();
  const long double aspect = static_cast<long double>(labelSize.cy) / labelSize.cx;
  m_rect.right = m_rect.left + static_cast<int32_t>(h * ratio * aspect);
}

void COLEObj::Serialize(CArchive& ar) {
  CObject::Serialize(ar);
  if (ar.IsStoring()) {
    ar << m_rect << m_bAuto << m_bSuchfeld << m_strDBLink << m_strSymbol;
    return;
  }
  ar >> m_rect >> m_bAuto >> m_bSuchfeld >> m_strDBLink >> m_strSymbol;
  // Without an application (command-line tools) the file is read as it is.
  if (!CTavikSorviaApp::Current()) return;
  if (!SetSymbol(m_strSymbol, ar.m_pDocument)) {
    messages::inform(QStringLiteral("Das Symbol wird auf _kein Symbol_ gesetzt."));
    SetSymbol(kKeinSymbol, ar.m_pDocument);
  }
}

}  // namespace label
