#include "TavikSorviaDoc.h"

#include <QBuffer>
#include <QFileInfo>

#include "Layout.h"
#include "MessageSeam.h"
#include "PapierFormat.h"
#include "StackView.h"
#include "TavikSorvia.h"
#include "Text.h"

namespace label {

namespace {

void deleteLabels(CEtikettenListe& labels) {
  for (CEtikette* label : labels) delete label;
  labels.clear();
}

}  // namespace

void CTavikSorviaDoc::InformSymbolRemoved() { messages::inform(QStringLiteral("Das Symbol wird entfernt.")); }

CTavikSorviaDoc::CTavikSorviaDoc(CTavikSorviaApp& app) : CDocument(&app), m_App(app) {}

CTavikSorviaDoc::~CTavikSorviaDoc() {
  deleteLabels(m_Etiketten);
}

void CTavikSorviaDoc::SetPathName(const QString& path) {
  m_strPathName = path;
  m_strTitle = QFileInfo(path).fileName();
}

void CTavikSorviaDoc::SetModifiedFlag(bool modified) {
  if (modified == m_bModified) return;
  m_bModified = modified;
  if (m_pView) m_pView->ModifiedChanged(modified);
}

void CTavikSorviaDoc::UpdateAllViews() {
  if (m_pView) m_pView->UpdateView();
}

CSize CTavikSorviaDoc::LabelSize() const {
  if (m_pPapierFormat) return m_pPapierFormat->m_sizeEtikette;
  return CSize{1000, 999};
}

// ---------------------------------------------------------------- stacks

void CTavikSorviaDoc::AskKeepUebernehmen() {
  if (!m_App.g_bUebernehmen) return;
  if (messages::ask(QStringLiteral("Änderungen übernehmen\nist aktiviert.\n\nAktiviert lassen?"),
                    messages::Buttons::YesNo) == messages::Answer::No) {
    m_App.g_bUebernehmen = false;
    m_App.g_pMuster.reset();
  }
}

bool CTavikSorviaDoc::OnNewDocument() {
  if (m_pView) m_pView->LabelLeaving();
  DeleteContents();
  MakeUntitled();
  SetModifiedFlag(false);
  Guard(nullptr, false, std::nullopt);
  AskKeepUebernehmen();

  m_pPapierFormat = m_App.m_pAktFormat;
  if (m_pPapierFormat) m_pLayout = m_App.m_pAktLayout;
  if (!m_pPapierFormat && !m_App.m_pFormate.empty()) {
    m_pPapierFormat = m_App.m_pFormate.front();
    m_App.m_pAktFormat = m_pPapierFormat;
  }
  if (m_pPapierFormat && !m_pLayout && !m_pPapierFormat->m_Vorlagen.empty()) {
    m_pLayout = m_pPapierFormat->m_Vorlagen.front()->m_pLayout;
    m_App.m_pAktLayout = m_pLayout;
  }
  if (m_pLayout) AddLabel(NoPosition());
  UpdateAllViews();
  return true;
}

void CTavikSorviaDoc::MakeUntitled() {
  m_strPathName.clear();
  m_strTitle = QStringLiteral("Unbenannt");
}

std::unique_ptr<CEtikette> CTavikSorviaDoc::Muster() {
  if (m_Etiketten.empty() || !m_pView) return nullptr;
  if (m_posAktuell == m_Etiketten.end()) m_posAktuell = m_Etiketten.begin();
  auto muster = std::make_unique<CEtikette>();
  CopyLabel(**m_posAktuell, *muster);
  return muster;
}

void CTavikSorviaDoc::DeleteContents() {
  m_App.g_pMuster = Muster();
  deleteLabels(m_Etiketten);
  MakeCurrent(m_Etiketten.end(), 0);
}

bool CTavikSorviaDoc::SaveModified() {
  // The field being edited counts as a change.
  if (CEtikette* label = CurrentLabel(); label && label->RefreshFromEdits()) LabelChanged(true);
  // A new stack whose only label holds nothing of the user's goes without a question.
  if (m_strTitle == QLatin1String("Unbenannt") && m_Etiketten.size() == 1 && m_Etiketten.front()->IsBlank())
    return true;
  if (!m_bModified) return true;
  switch (messages::ask(QStringLiteral("Änderungen in %1 speichern?").arg(m_strTitle), messages::Buttons::YesNoCancel)) {
    case messages::Answer::No: return true;
    case messages::Answer::Yes: break;
    default: return false;
  }
  // A stack opened read-only is saved under another name.
  QString path = m_bReadOnly ? QString() : m_strPathName;
  if (path.isEmpty()) {
    if (m_pView) path = m_pView->PromptSavePath(m_strTitle);
    if (path.isEmpty()) return false;
  }
  return OnSaveDocument(path);
}

// ---------------------------------------------------------------- labels

void CTavikSorviaDoc::BuildFromLayout(CEtikette& label) {
  if (!m_pLayout) return;
  for (const CTavikObj* field : m_pLayout->m_Objekte) {
    if (field->m_nKind == FIELD_SYMBOL) {
      auto symbol = std::make_unique<COLEObj>();
      if (!symbol->SetSymbolOrKein(field->m_strText, this)) {
        InformSymbolRemoved();
        continue;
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

std::unique_ptr<CEtikette> CTavikSorviaDoc::NewLabel(CEtikette* source) {
  auto label = std::make_unique<CEtikette>();
  if (source) {
    CopyLabel(*source, *label);
    for (CTavikObj* t : label->m_Texte) t->m_strText.clear();
  } else {
    BuildFromLayout(*label);
  }
  label->m_nStatus = 0;
  label->m_nAnzahl = 1;
  return label;
}

void CTavikSorviaDoc::AddLabel(POSITION after) {
  CEtikette* source = nullptr;
  if (m_App.g_bUebernehmen) {
    source = CurrentLabel() ? CurrentLabel() : m_App.g_pMuster.get();
    // Nothing to take over: the switch goes off and the layout serves.
    if (!source) m_App.g_bUebernehmen = false;
  }
  auto label = NewLabel(source);
  // The new label's number follows from where it goes.
  int32_t number;
  if (after == m_Etiketten.end())
    number = int32_t(m_Etiketten.size()) + 1;
  else if (after == m_posAktuell)
    number = m_nAktuell + 1;
  else
    number = int32_t(std::distance(m_Etiketten.begin(), after)) + 2;
  CEtikette* l = label.release();
  MakeCurrent(m_Etiketten.insert(after == m_Etiketten.end() ? after : std::next(after), l), number);
  if (source) {
    if (m_pView) m_pView->LayoutControls(*l);
    l->CommitEdits();
  }
  if (m_pView) m_pView->LayoutControls(*l);
  l->CommitEdits();
}

void CTavikSorviaDoc::RemoveLabel(POSITION pos) { delete TakeLabel(pos).release(); }

std::unique_ptr<CEtikette> CTavikSorviaDoc::TakeLabel(POSITION pos) {
  if (pos == m_posAktuell) {
    if (m_pView) m_pView->LabelLeaving();
    const auto next = std::next(pos);
    if (next != m_Etiketten.end())
      m_posAktuell = next;  // the next label takes the same number
    else
      MakeCurrent(pos == m_Etiketten.begin() ? m_Etiketten.end() : std::prev(pos), m_nAktuell - 1);
  } else if (m_posAktuell != m_Etiketten.end() &&
             std::distance(m_Etiketten.begin(), pos) < m_nAktuell - 1) {
    --m_nAktuell;
  }
  std::unique_ptr<CEtikette> label(*pos);
  m_Etiketten.erase(pos);
  return label;
}

// The copy goes through the archive stream, in memory: text fields first,
// then symbols, which take their pictures from the symbol cache as they load.
// Storing a field refreshes it from its control, so the copy carries what is shown.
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

// ---------------------------------------------------------------- navigation

void CTavikSorviaDoc::MakeCurrent(POSITION pos, int32_t number) {
  m_posAktuell = pos;
  m_nAktuell = pos == m_Etiketten.end() ? 0 : number;
}

void CTavikSorviaDoc::MakeCurrent(POSITION pos) {
  MakeCurrent(pos, int32_t(std::distance(m_Etiketten.begin(), pos)) + 1);
}

void CTavikSorviaDoc::LeaveCurrentLabel() {
  if (m_pView) m_pView->LabelLeaving();
  if (CEtikette* label = CurrentLabel()) label->CommitEdits();
}

void CTavikSorviaDoc::Show(POSITION pos, int32_t number) {
  if (pos != m_posAktuell) {
    LeaveCurrentLabel();
    MakeCurrent(pos, number);
  } else if (m_pView) {
    m_pView->LabelLeaving();
  }
  UpdateAllViews();
}

void CTavikSorviaDoc::GoTo(POSITION pos) {
  Show(pos, pos == m_posAktuell ? m_nAktuell : int32_t(std::distance(m_Etiketten.begin(), pos)) + 1);
}

void CTavikSorviaDoc::GoToFirst() { Show(CurrentLabel() ? m_Etiketten.begin() : m_posAktuell, 1); }

void CTavikSorviaDoc::GoToPrevious() {
  const bool back = CurrentLabel() && m_posAktuell != m_Etiketten.begin();
  Show(back ? std::prev(m_posAktuell) : m_posAktuell, m_nAktuell - 1);
}

void CTavikSorviaDoc::GoToNext() {
  if (m_pView) m_pView->LabelLeaving();
  if (CEtikette* label = CurrentLabel()) {
    label->CommitEdits();
    const auto next = std::next(m_posAktuell);
    if (next != m_Etiketten.end())
      MakeCurrent(next, m_nAktuell + 1);
    else if (!label->IsBlank())
      AddLabel(NoPosition());  // a blank last label stays current
  }
  UpdateAllViews();
}

void CTavikSorviaDoc::GoToLast() {
  Show(CurrentLabel() ? std::prev(m_Etiketten.end()) : m_posAktuell, int32_t(m_Etiketten.size()));
}

// ---------------------------------------------------------------- label clipboard

void CTavikSorviaDoc::CopyToAblage() {
  CEtikette* label = CurrentLabel();
  if (!label) return;
  auto copy = std::make_unique<CEtikette>();
  CopyLabel(*label, *copy);
  m_App.g_Ablage.push_back(std::move(copy));
}

void CTavikSorviaDoc::CutLabel() {
  if (m_pView) m_pView->LabelLeaving();
  if (CEtikette* label = CurrentLabel()) {
    const auto cut = m_posAktuell;
    label->CommitEdits();
    // The only label: a new one takes its place.
    if (m_Etiketten.size() == 1) AddLabel(cut);
    m_App.g_Ablage.push_back(TakeLabel(cut));
  } else {
    AddLabel(NoPosition());
  }
  SetModifiedFlag();
  UpdateAllViews();
}

void CTavikSorviaDoc::PasteFromAblage() {
  if (m_pView) m_pView->LabelLeaving();
  if (!CurrentLabel() && !m_Etiketten.empty()) MakeCurrent(m_Etiketten.begin(), 1);
  if (CEtikette* label = CurrentLabel()) label->CommitEdits();
  if (m_App.g_Ablage.empty()) {
    AddLabel(m_posAktuell);
  } else {
    // Each pasted label follows the one pasted before it; the stack owns them now.
    for (auto& pasted : m_App.g_Ablage) {
      const auto after = m_posAktuell == m_Etiketten.end() ? m_Etiketten.end() : std::next(m_posAktuell);
      const int32_t number = m_posAktuell == m_Etiketten.end() ? int32_t(m_Etiketten.size()) + 1 : m_nAktuell + 1;
      MakeCurrent(m_Etiketten.insert(after, pasted.release()), number);
    }
    m_App.g_Ablage.clear();
  }
  SetModifiedFlag();
  UpdateAllViews();
}

void CTavikSorviaDoc::SetUebernehmen(bool on) {
  m_App.g_pMuster.reset();
  m_App.g_bUebernehmen = on;
  if (!on) return;
  if (m_pView) m_pView->LabelLeaving();
  if (!CurrentLabel() && !m_Etiketten.empty()) MakeCurrent(m_Etiketten.begin(), 1);
  if (CEtikette* label = CurrentLabel()) {
    m_App.g_pMuster = std::make_unique<CEtikette>();
    CopyLabel(*label, *m_App.g_pMuster);
  }
}

// ---------------------------------------------------------------- field and label properties

void CTavikSorviaDoc::LabelChanged(bool modified) {
  if (CEtikette* label = CurrentLabel()) label->m_bChanged = 1;
  if (modified) SetModifiedFlag();
}

void CTavikSorviaDoc::MarkLabelChanged(bool modified) { LabelChanged(modified); }

void CTavikSorviaDoc::SetAnzahl(int32_t count, bool commit) {
  CEtikette* label = CurrentLabel();
  if (!label) return;
  label->m_nAnzahl = count;
  if (commit) LabelChanged(true);
}

void CTavikSorviaDoc::SetFieldHeight(CTavikObj& field, int32_t height) {
  field.m_rect.bottom = field.m_rect.top + height;
  LabelChanged(false);
  UpdateAllViews();
}

void CTavikSorviaDoc::SetFieldWidth(CTavikObj& field, int32_t width) {
  field.m_rect.right = field.m_rect.left + width;
  LabelChanged(false);
  UpdateAllViews();
}

void CTavikSorviaDoc::SetFontSize(CTavikObj& field, int32_t size) {
  field.m_nSchriftgroesse = size;
  LabelChanged(false);
  UpdateAllViews();
}

void CTavikSorviaDoc::DragField(CTavikObj& field, const CRect& rect) {
  const int32_t oldHeight = field.m_rect.Height();
  field.m_rect = rect;
  const int32_t newHeight = rect.Height();
  // The font scales with the box.
  if (field.m_bAuto && oldHeight != 0 && newHeight != 0)
    field.m_nSchriftgroesse = int32_t(field.m_nSchriftgroesse / (double(oldHeight) / newHeight));
  SetModifiedFlag();
  UpdateAllViews();
}

void CTavikSorviaDoc::FitField(CTavikObj& field, const CRect& rect) {
  field.m_rect = rect;
  UpdateAllViews();
}

void CTavikSorviaDoc::SetFieldAuto(CTavikObj& field, bool automatic) {
  field.m_bAuto = automatic;
  UpdateAllViews();
}

void CTavikSorviaDoc::SetFieldColor(CTavikObj& field, uint32_t colorref) { field.m_crColor = colorref; }

void CTavikSorviaDoc::SetSymbolHeight(COLEObj& symbol, int32_t height) {
  symbol.m_rect.bottom = symbol.m_rect.top + height;
  if (symbol.m_bAuto) symbol.FitWidthToPicture(LabelSize());
  LabelChanged(false);
  UpdateAllViews();
}

void CTavikSorviaDoc::SetSymbolWidth(COLEObj& symbol, int32_t width) {
  // With an automatic width the width stays and the height follows it.
  if (!symbol.m_bAuto)
    symbol.m_rect.right = symbol.m_rect.left + width;
  else
    symbol.FitHeightToPicture(LabelSize());
  LabelChanged(false);
  UpdateAllViews();
}

void CTavikSorviaDoc::DragSymbol(COLEObj& symbol, const CRect& rect, bool heightChanged) {
  symbol.m_rect = rect;
  // The picture keeps its proportions: the changed side leads.
  if (symbol.m_bAuto) {
    if (heightChanged)
      symbol.FitWidthToPicture(LabelSize());
    else
      symbol.FitHeightToPicture(LabelSize());
  }
  SetModifiedFlag();
  UpdateAllViews();
}

void CTavikSorviaDoc::SetSymbolAuto(COLEObj& symbol, bool automatic) {
  symbol.m_bAuto = automatic;
  if (automatic) symbol.FitWidthToPicture(LabelSize());
  UpdateAllViews();
}

COLEObj* CTavikSorviaDoc::ChangeSymbol(COLEObj& old, const std::string& name) {
  CEtikette* label = CurrentLabel();
  if (!label) return &old;
  const auto place = std::find(label->m_Symbole.begin(), label->m_Symbole.end(), &old);
  if (place == label->m_Symbole.end()) return &old;
  auto symbol = std::make_unique<COLEObj>();
  symbol->m_rect = old.m_rect;
  symbol->m_bAuto = old.m_bAuto;
  symbol->m_bSuchfeld = old.m_bSuchfeld;
  symbol->m_strDBLink = old.m_strDBLink;
  COLEObj* chosen = nullptr;
  if (symbol->SetSymbolOrKein(name, this)) {
    chosen = symbol.release();
    *place = chosen;
    if (chosen->m_bAuto) chosen->FitWidthToPicture(LabelSize());
  } else {
    InformSymbolRemoved();
    label->m_Symbole.erase(place);
  }
  delete &old;
  LabelChanged(false);
  UpdateAllViews();
  return chosen;
}

bool CTavikSorviaDoc::MakeSymbolLocal(COLEObj& symbol, const std::string& name, const std::string& file) {
  // The picture of another symbol is not replaced unasked.
  const std::string owner = m_App.SymbolOfFile(file);
  if (!owner.empty() &&
      messages::ask(QStringLiteral("Die Datei %1 zeigt schon das Symbol %2.\nSoll sie ersetzt werden?")
                        .arg(toQString(file), toQString(owner)),
                    messages::Buttons::YesNo) != messages::Answer::Yes)
    return false;
  if (!m_App.CopySymbolPicture(symbol.m_strSymbol, file)) return false;
  m_App.m_mapSymbole[name] = file;
  m_App.SaveConfiguration();
  symbol.SetSymbol(name, this);
  LabelChanged(true);
  UpdateAllViews();
  return true;
}

}  // namespace label
