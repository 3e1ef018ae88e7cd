// The stack document's database fill: "Mit Datenbank Verbinden".

#include <algorithm>
#include <functional>
#include <set>

#include "Layout.h"
#include "MessageSeam.h"
#include "Record.h"
#include "StackCommands.h"
#include "TavikSorvia.h"
#include "TavikSorviaDoc.h"
#include "Text.h"

namespace label {

namespace {

// A bound field's place in the record sets: its table's record set and the
// column among that set's columns.
struct CSlot {
  CRecord* record = nullptr;  // nullptr for an unbound field
  size_t column = 0;
  const std::string& Value() const { return record->m_Values[column]; }
};

// The record sets of the layout's fields, one a bound table, and the fields'
// slots by kind, in layout order. The n-th symbol field of a label takes the
// n-th symbol slot, the n-th text field the n-th text slot.
struct CSlots {
  std::vector<std::unique_ptr<CRecord>> records;
  std::vector<CSlot> symbole;
  std::vector<CSlot> texte;
  // Symbols whose picture could not be had, looked up once a fill.
  std::set<std::string> missing;

  // The slot of a binding: a column of the record set of its table.
  CSlot Bind(const std::string& connect, const std::string& table, const std::string& column) {
    auto same = std::find_if(records.begin(), records.end(), [&](const std::unique_ptr<CRecord>& r) {
      return r->m_strConnect == connect && r->m_strTable == table;
    });
    if (same == records.end()) {
      records.push_back(std::make_unique<CRecord>(connect, table, std::vector<std::string>()));
      same = records.end() - 1;
    }
    (*same)->m_Columns.push_back(column);
    return {same->get(), (*same)->m_Columns.size() - 1};
  }

  void ForEach(const std::function<void(CRecord&)>& visit) {
    for (auto& record : records) visit(*record);
  }
};

void fillSymbols(CEtikette& label, CSlots& bindings, CDocument* doc) {
  auto field = label.m_Symbole.begin();
  for (auto slot = bindings.symbole.begin(); slot != bindings.symbole.end() && field != label.m_Symbole.end(); ++slot) {
    if (!slot->record) {
      ++field;
      continue;
    }
    const std::string& value = slot->Value();
    const std::string& name = value.empty() ? kKeinSymbol : value;
    // A symbol without its picture is looked up once a fill; its labels get "kein Symbol".
    bool set = !bindings.missing.count(name) && (*field)->SetSymbol(name, doc);
    if (!set) {
      bindings.missing.insert(name);
      messages::inform(QStringLiteral("Das Symbol wird auf _kein Symbol_ gesetzt."));
      set = (*field)->SetSymbol(kKeinSymbol, doc);
    }
    if (set) {
      ++field;
      continue;
    }
    messages::inform(QStringLiteral("Das Symbol wird entfernt."));
    delete *field;
    field = label.m_Symbole.erase(field);
  }
}

void fillTexts(CEtikette& label, CSlots& bindings) {
  auto field = label.m_Texte.begin();
  for (auto slot = bindings.texte.begin(); slot != bindings.texte.end() && field != label.m_Texte.end(); ++slot, ++field) {
    if (!slot->record) continue;
    CTavikObj& text = **field;
    text.m_strText = slot->Value();
    // A value is no default text: it takes the field's own colour.
    text.m_cf.crTextColor = text.m_crColor;
    text.m_cf.dwMask |= CHARFORMAT::CFM_COLOR;
  }
}

}  // namespace

bool CTavikSorviaDoc::FillFromDatabase(const QString& csvFile) {
  // A thousand rows naming a missing symbol say so once.
  messages::Batch batch;
  CSlots bindings;
  bool opened = false;
  if (m_pLayout) {
    for (const CTavikObj* field : m_pLayout->m_Objekte) {
      auto& list = field->m_nKind == FIELD_SYMBOL ? bindings.symbole : bindings.texte;
      if (field->m_strDBLink.empty()) {
        list.emplace_back();
        continue;
      }
      std::string connect, table, column;
      SplitDBLink(field->m_strDBLink, connect, table, column);
      if (!csvFile.isEmpty()) connect = CsvConnect(fromQString(csvFile));
      list.push_back(bindings.Bind(connect, table, column));
    }
    for (auto& record : bindings.records) {
      opened = record->Open();
      if (!opened) {
        messages::inform(record->ErrorText());
        break;
      }
    }
  }
  // Columns without a single row give no labels.
  bool rows = false;
  bindings.ForEach([&rows](CRecord& record) { rows = rows || !record.IsEOF(); });
  const bool saved = SaveModified();
  if (!opened || !rows || !saved) {
    messages::inform(QStringLiteral("Keine ODBC-Verknüpfungen definiert\nOder die Spalten sind leer!"));
    return false;
  }

  // The new stack is built aside, so that a read error leaves the open one as it was.
  AskKeepUebernehmen();
  std::unique_ptr<CEtikette> muster = m_App.g_bUebernehmen ? Muster() : nullptr;
  if (!muster) SwitchUebernehmen(false);
  CEtikette* source = muster.get();
  CStackContent stack;
  bool more = true;
  while (more) {
    auto label = NewLabel(source);
    label->m_bChanged = 1;
    fillSymbols(*label, bindings, this);
    fillTexts(*label, bindings);
    stack.labels.push_back(label.release());
    if (m_App.g_bUebernehmen) source = stack.labels.back();
    more = false;
    bool failed = false;
    bindings.ForEach([&](CRecord& record) {
      if (failed || record.IsEOF()) return;
      if (!record.MoveNext()) {
        messages::inform(record.ErrorText());
        failed = true;
      }
      more = more || !record.IsEOF();
    });
    if (failed) return false;
  }
  bool lossy = false;
  bindings.ForEach([&lossy](CRecord& record) { lossy = lossy || record.m_bLossy; });

  // The stack before stays with the step, so that undo brings it back.
  std::unique_ptr<CStackState> before = SetStackAside();
  stack.binding.current = 1;
  FinishLoad(stack);
  SetModifiedFlag();
  ReplaceStack(QStringLiteral("Mit Datenbank Verbinden"), std::move(before));
  if (lossy)
    messages::inform(QStringLiteral("Einige Werte der Datenbank enthalten Zeichen, die es in Windows-1252 nicht "
                                    "gibt;\nsie wurden durch '?' ersetzt."));
  return true;
}

}  // namespace label
