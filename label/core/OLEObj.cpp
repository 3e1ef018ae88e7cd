#include "OLEObj.h"

#include "MessageSeam.h"
#include "TavikSorvia.h"

const CRuntimeClass COLEObj::runtimeClass = {"COLEObj", 0, &COLEObj::CreateObject, nullptr};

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
