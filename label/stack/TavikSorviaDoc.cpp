#include "TavikSorviaDoc.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

#include "Layout.h"
#include "MessageSeam.h"
#include "PapierFormat.h"
#include "SafeSave.h"
#include "StackView.h"
#include "TavikSorvia.h"
#include "Text.h"

namespace label {

namespace {

constexpr uint32_t kGreyText = 0x888888;

void deleteLabels(CEtikettenListe& labels) {
  for (CEtikette* label : labels) delete label;
  labels.clear();
}

}  // namespace

CTavikSorviaDoc::~CTavikSorviaDoc() {
  deleteLabels(m_Etiketten);
  deleteLabels(m_Druckliste);
}

void CTavikSorviaDoc::SetPathName(const QString& path) {
  m_strPathName = path;
  m_strTitle = QFileInfo(path).fileName();
}

void CTavikSorviaDoc::UpdateAllViews() {
  if (m_pView) m_pView->UpdateView();
}

void CTavikSorviaDoc::AskKeepUebernehmen() {
  if (!g_bUebernehmen) return;
  if (messages::ask(QStringLiteral("Änderungen übernehmen\nist aktiviert.\n\nAktiviert lassen?"),
                    messages::Buttons::YesNo) == messages::Answer::No) {
    g_bUebernehmen = false;
    delete g_pMuster;
    g_pMuster = nullptr;
  }
}

bool CTavikSorviaDoc::OnNewDocument() {
  m_nAktuell = 0;
  DeleteContents();
  m_strPathName.clear();
  m_strTitle = QStringLiteral("Unbenannt");
  m_bModified = false;
  AskKeepUebernehmen();

  CTavikSorviaApp* app = CTavikSorviaApp::Current();
  if (app && app->m_pAktFormat) {
    m_pPapierFormat = app->m_pAktFormat;
    m_pLayout = app->m_pAktLayout;
  } else {
    m_pPapierFormat = nullptr;
  }
  m_posAktuell = NoPosition();
  if (!m_pPapierFormat && app && !app->m_pFormate.empty()) {
    m_pPapierFormat = app->m_pFormate.front();
    app->m_pAktFormat = m_pPapierFormat;
  }
  if (m_pPapierFormat && !m_pLayout && !m_pPapierFormat->m_Vorlagen.empty()) {
    m_pLayout = m_pPapierFormat->m_Vorlagen.front()->m_pLayout;
    if (app) app->m_pAktLayout = m_pLayout;
  }
  if (m_pLayout) AddLabel(NoPosition());
  UpdateAllViews();
  return true;
}

void CTavikSorviaDoc::DeleteContents() {
  if (m_posAktuell == m_Etiketten.end()) m_posAktuell = m_Etiketten.begin();
  delete g_pMuster;
  g_pMuster = nullptr;
  // The snapshot that "Änderungen übernehmen" gives the next stack.
  if (!m_Etiketten.empty() && m_pView) {
    g_pMuster = new CEtikette;
    CopyLabel(**m_posAktuell, *g_pMuster);
  }
  deleteLabels(m_Etiketten);
  m_posAktuell = m_Etiketten.end();
  m_nAktuell = 0;
  deleteLabels(m_Druckliste);
}

bool CTavikSorviaDoc::SaveModified() {
  if (m_strTitle == QLatin1String("Unbenannt") && m_Etiketten.size() == 1) return true;
  if (!m_bModified) return true;
  switch (messages::ask(QStringLiteral("Änderungen in %1 speichern?").arg(m_strTitle), messages::Buttons::YesNoCancel)) {
    case messages::Answer::No: return true;
    case messages::Answer::Yes: break;
    default: return false;
  }
  QString path = m_strPathName;
  if (path.isEmpty()) {
    if (m_pView) path = m_pView->PromptSavePath(m_strTitle);
    if (path.isEmpty()) return false;
  }
  return OnSaveDocument(path);
}

void CTavikSorviaDoc::BuildFromLayout(CEtikette& label) {
  if (!m_pLayout) return;
  for (const CTavikObj* field : m_pLayout->m_Objekte) {
    if (field->m_nKind == FIELD_SYMBOL) {
      auto symbol = std::make_unique<COLEObj>();
      if (!symbol->SetSymbol(field->m_strText, this)) {
        messages::inform(QStringLiteral("Das Symbol wird auf _kein Symbol_ gesetzt."));
        if (!symbol->SetSymbol(kKeinSymbol, this)) {
          messages::inform(QStringLiteral("Das Symbol wird entfernt."));
          continue;
        }
      }
      symbol->m_rect = field->m_rect;
      symbol->m_strDBLink = field->m_strDBLink;
      symbol->m_bSuchfeld = field->m_bSuchfeld;
      symbol->m_bAuto = field->m_bAuto;
      if (symbol->m_bAuto && m_pPapierFormat) symbol->FitWidthToPicture(m_pPapierFormat->m_sizeEtikette);
      label.m_Symbole.push_back(symbol.release());
      continue;
    }
    auto* text = new CTavikObj;
    text->m_rect = field->m_rect;
    text->m_bSuchfeld = field->m_bSuchfeld;
    text->m_nKind = field->m_nKind;
    text->m_cf = field->m_cf;
    text->m_cf.crTextColor = kGreyText;
    text->m_cf.dwMask |= CHARFORMAT::CFM_COLOR;
    text->m_cf.bPitchAndFamily = 0;
    text->m_cf.cbSize = CHARFORMAT::kSize;
    text->m_bAuto = field->m_bAuto;
    text->m_nAlign = field->m_nAlign;
    text->m_strText = field->m_strText;
    text->m_nSchriftgroesse = field->m_bAuto ? AutoFontSize(field->m_rect) : field->m_nSchriftgroesse;
    text->m_crColor = field->m_crColor;
    text->m_strStandardText = field->m_strText;
    label.m_Texte.push_back(text);
  }
}

void CTavikSorviaDoc::AddLabel(POSITION after) {
  auto label = std::make_unique<CEtikette>();
  const auto insertAfter = [this, after](CEtikette* l) {
    m_posAktuell = m_Etiketten.insert(after == m_Etiketten.end() ? after : std::next(after), l);
  };
  CEtikette* source = nullptr;
  if (g_bUebernehmen) {
    source = CurrentLabel() ? CurrentLabel() : g_pMuster;
    // Nothing to take over: the switch goes off and the layout serves.
    if (!source) g_bUebernehmen = false;
  }
  if (source) {
    CopyLabel(*source, *label);
    CEtikette* l = label.release();
    insertAfter(l);
    for (CTavikObj* t : l->m_Texte) t->m_strText.clear();
    if (m_pView) m_pView->LayoutControls(*l);
    l->CommitEdits();
  } else {
    BuildFromLayout(*label);
    insertAfter(label.release());
  }
  CEtikette* l = *m_posAktuell;
  l->m_nStatus = 0;
  l->m_nAnzahl = 1;
  ++m_nAktuell;
  if (m_pView) m_pView->LayoutControls(*l);
  l->CommitEdits();
}

void CTavikSorviaDoc::RemoveLabel(POSITION pos) {
  CEtikette* label = *pos;
  m_Etiketten.erase(pos);
  delete label;
}

// The copy goes through the archive stream, in memory: text fields first,
// then symbols, which take their pictures from the symbol cache as they load.
bool CTavikSorviaDoc::CopyLabel(CEtikette& src, CEtikette& dst) {
  QByteArray bytes;
  QBuffer device(&bytes);
  try {
    device.open(QIODevice::WriteOnly);
    {
      CArchive ar(&device, CArchive::store, 4096);
      ar << src.m_nAnzahl << src.m_nStatus;
      SerializeList<CTavikObj>(ar, src.m_Texte);
      SerializeList<COLEObj>(ar, src.m_Symbole);
      ar.Close();
    }
    device.close();
    device.open(QIODevice::ReadOnly);
    CArchive ar(&device, CArchive::load, 4096);
    ar.m_pDocument = this;
    ar >> dst.m_nAnzahl >> dst.m_nStatus;
    SerializeList<CTavikObj>(ar, dst.m_Texte);
    SerializeList<COLEObj>(ar, dst.m_Symbole);
  } catch (const CArchiveException&) {
    return false;  // cannot happen in memory; the destination keeps what it got
  }
  dst.m_bChanged = src.m_bChanged;
  return true;
}

}  // namespace label
