// The stack document's old stacks: "Alte Stapel importieren", and "Gehe zu"
// of the label search onto another stack file.

#include <QFileInfo>
#include <utility>

#include "Layout.h"
#include "MessageSeam.h"
#include "PapierFormat.h"
#include "SafeSave.h"
#include "StackCommands.h"
#include "TavikSorvia.h"
#include "TavikSorviaDoc.h"
#include "Text.h"

namespace label {

namespace {

// The old field of `old` whose default text is `name`: the first or the last.
const CTavikObj* oldField(const CEtikette& old, const std::string& name, bool last) {
  const CTavikObj* found = nullptr;
  for (const CTavikObj* field : old.m_Texte) {
    if (field->m_strStandardText != name) continue;
    found = field;
    if (!last) break;
  }
  return found;
}

}  // namespace

void CTavikSorviaDoc::ImportOldStack(CImportFilter& import) {
  CommitPendingEdits();
  const bool filter = import.m_nMode == CImportFilter::gefiltert;
  // The stack before stays with the step, so that undo brings it back.
  std::unique_ptr<CStackState> before = SetStackAside();
  // The new stack takes the old stack's paper format; the 1:1 mode the
  // layout of its first template, the filter mode the chosen one.
  m_pPapierFormat = filter ? import.m_pFormat : nullptr;
  m_pLayout = filter ? import.m_pLayout : nullptr;
  m_App.m_pAktFormat = import.m_pFormat;
  m_App.m_pAktLayout = m_pLayout;
  StartNewStack();
  if (!import.m_Stapel.title.empty()) m_strTitle = toQString(import.m_Stapel.title);

  CEtikettenListe& oldLabels = import.m_Stapel.labels;
  const bool imported = !oldLabels.empty();
  // The new stack's blank label leaves the stack while the old labels come over.
  std::unique_ptr<CEtikette> blank;
  if (CEtikette* label = CurrentLabel()) {
    MakeCurrent(m_Etiketten.end(), 0);
    emit currentLabelChanged(label, nullptr);
    blank.reset(label);
    m_Etiketten.clear();
  }
  CStackContent converted;
  if (filter && blank) {
    // Every old label fills a label of the layout, the first one the blank label.
    for (CEtikette* old : oldLabels) {
      // With "Änderungen übernehmen" each label takes over the look of the one before.
      std::unique_ptr<CEtikette> label =
          blank ? std::move(blank) : NewLabel(m_App.g_bUebernehmen ? converted.labels.back() : nullptr);
      FillFromOldLabel(*label, *old, import.m_Filter);
      converted.labels.push_back(label.release());
    }
  } else if (!filter) {
    // Each old label goes as soon as it is converted.
    while (!oldLabels.empty()) {
      const std::unique_ptr<CEtikette> old(oldLabels.front());
      oldLabels.pop_front();
      converted.labels.push_back(ConvertOldLabel(*old).release());
    }
  }
  // Without old labels the blank label stays.
  if (converted.labels.empty() && blank) converted.labels.push_back(blank.release());
  converted.binding.current = 1;
  if (!converted.labels.empty()) FinishLoad(converted);
  // The import is the user's work until it is saved.
  if (imported) SetModifiedFlag();
  import.m_Stapel.Clear();
  ReplaceStack(QStringLiteral("Alte Stapel importieren"), std::move(before));
}

std::unique_ptr<CEtikette> CTavikSorviaDoc::ConvertOldLabel(CEtikette& old) {
  auto label = std::make_unique<CEtikette>();
  for (CTavikObj*& o : old.m_Texte) {
    if (o->m_nKind == FIELD_SYMBOL) {
      auto symbol = std::make_unique<COLEObj>();
      if (!symbol->SetSymbolOrKein(o->m_strText, this)) {
        InformSymbolRemoved();
        continue;
      }
      symbol->m_rect = o->m_rect;
      symbol->m_strDBLink = o->m_strDBLink;
      symbol->m_bSuchfeld = o->m_bSuchfeld;
      symbol->m_bAuto = o->m_bAuto;
      if (symbol->m_bAuto) symbol->FitWidthToPicture(LabelSize());
      label->m_Symbole.push_back(symbol.release());
      continue;
    }
    // A text field keeps the old field's object, which holds all the new one
    // needs: its box, search flag, kind, format, colour and default text.
    CTavikObj* text = std::exchange(o, nullptr);
    text->m_cf.dwMask |= CHARFORMAT::CFM_COLOR;
    text->m_cf.bPitchAndFamily = 0;
    if (text->m_bAuto) text->m_nSchriftgroesse = AutoFontSize(text->m_rect);
    // An empty field shows its default text in grey.
    const bool own = !text->m_strText.empty();
    if (!own) text->m_strText = text->m_strStandardText;
    text->m_cf.crTextColor = own ? text->m_crColor : kGreyText;
    label->m_Texte.push_back(text);
  }
  label->m_nStatus = old.m_nStatus;
  label->m_nAnzahl = old.m_nAnzahl;
  label->m_bChanged = 1;
  return label;
}

void CTavikSorviaDoc::FillFromOldLabel(CEtikette& label, const CEtikette& old, const CFilterMap& filter) {
  // The n-th symbol field is the new field "Symbol<n>"; it shows the symbol
  // of the last old field of the first name mapped onto it.
  int n = 0;
  for (auto it = label.m_Symbole.begin(); it != label.m_Symbole.end();) {
    const auto entry = filter.find("Symbol" + std::to_string(++n));
    const bool mapped = entry != filter.end() && !entry->second.empty();
    const CTavikObj* source = mapped ? oldField(old, entry->second.front(), true) : nullptr;
    if (!source) {
      ++it;
      continue;
    }
    COLEObj& symbol = **it;
    if (!symbol.SetSymbolOrKein(source->m_strText.empty() ? kKeinSymbol : source->m_strText, this)) {
      InformSymbolRemoved();
      delete *it;
      it = label.m_Symbole.erase(it);
      continue;
    }
    if (symbol.m_bAuto) symbol.FitWidthToPicture(LabelSize());
    ++it;
  }
  // A text field takes the texts of the old fields mapped onto it, one per
  // line in row order; with none of them it keeps its default text.
  for (CTavikObj* field : label.m_Texte) {
    const auto entry = filter.find(field->m_strStandardText);
    if (entry == filter.end()) continue;
    std::string text;
    for (const std::string& name : entry->second) {
      if (const CTavikObj* source = oldField(old, name, false)) text += source->m_strText + "\r\n";
    }
    if (text.size() <= 2) continue;
    text.resize(text.size() - 2);
    field->m_strText = text;
    field->m_cf.crTextColor = field->m_crColor;
    field->m_cf.dwMask |= CHARFORMAT::CFM_COLOR;
  }
  label.m_bChanged = 1;
}

bool CTavikSorviaDoc::OpenStackAt(const QString& path, int32_t number) {
  // The file itself remembers the label, so it opens there, now and later.
  // A file that cannot be read is left to the open step to report.
  CStackContent stack;
  if (ReadStackFileAt(path, stack)) {
    stack.binding.current = number;
    const QByteArray bytes = StackBytes(stack);
    const auto write = [&bytes](QIODevice& file) { return file.write(bytes) == bytes.size(); };
    QString why;
    if (SaveFileSafely(path, write, &why) != SaveResult::saved)
      messages::inform(SaveFailure(QStringLiteral("Fehler beim Speichern des Dokuments."), path, why));
  }
  if (!OnOpenDocument(path)) return false;
  // A file that could not be written opens at the label all the same.
  if (number >= 1 && size_t(number) <= m_Etiketten.size() && number != m_nAktuell)
    GoTo(std::next(m_Etiketten.begin(), number - 1));
  return true;
}

}  // namespace label
