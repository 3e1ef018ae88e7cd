/*
 * Keeps one stack of labels as an owned list of raw pointers, with a current position and its
 * 1-based number that MakeCurrent keeps in step, plus the paper format and layout the stack is
 * bound to. Edits to a field or label work the same way: take a Snapshot of the label, change it,
 * tell the views through signals, then RecordLabel pushes an undo step holding the before and
 * after copies. CopyLabel streams a label through an in-memory archive, and snapshots, clipboard
 * copies and patterns all depend on it. Signals such as currentLabelChanged are sent while the
 * labels they name still exist, and CommitPendingEdits runs first in navigation, saving and undo
 * so that text still being typed counts. The take-over switch, its pattern label and the label
 * clipboard belong to the application object and are shared with it.
 */
#include "TavikSorviaDoc.h"

#include <QBuffer>
#include <QFileInfo>
#include <algorithm>

#include "Layout.h"
#include "MessageSeam.h"
#include "PapierFormat.h"
#include "StackCommands.h"
#include "TavikSorvia.h"
#include "Text.h"

namespace label {

namespace {

// Steps of the undo stack; each keeps at most two copies of one label.
constexpr int kUndoSteps = 100;

// The list owns its labels as raw pointers: each one is deleted, then the list is emptied so no
// pointer to a freed label stays behind.
void deleteLabels(CEtikettenListe& labels) {
  for (CEtikette* label : labels) delete label;
  labels.clear();
}

// The place of `field` in its list of `label`; -1 without a label.
template <typename Field>
int FieldIndex(const CEtikette* label, const Field& field) {
  if (!label) return -1;
  // Picks the symbol list for COLEObj and the text list for every other field type, at compile
  // time.
  const auto& list = [label]() -> const auto& {
    if constexpr (std::is_same_v<Field, COLEObj>)
      return label->m_Symbole;
    else
      return label->m_Texte;
  }();
  // Searches by address, so only this very field matches and not an equal one; a field from
  // another label gives -1.
  const auto it = std::find(list.begin(), list.end(), &field);
  return it == list.end() ? -1 : int(std::distance(list.begin(), it));
}

}  // namespace

void CTavikSorviaDoc::InformSymbolRemoved() { messages::inform(QStringLiteral("Das Symbol wird entfernt.")); }

CTavikSorviaDoc::CTavikSorviaDoc(CTavikSorviaApp& app) : CDocument(&app), m_App(app) {
  // Set while the stack is still empty, since QUndoStack only accepts a limit then; once the limit
  // is reached the oldest steps are dropped.
  m_Undo.setUndoLimit(kUndoSteps);
  // Stepping back to the saved state leaves the stack unmodified, any other step modified.
  connect(&m_Undo, &QUndoStack::indexChanged, this, [this] {
    // Acts only when m_bUndoStep was set before the index changed, and clears it so that one set
    // flag covers exactly one change.
    if (!m_bUndoStep) return;
    m_bUndoStep = false;
    SetModifiedFlag(!m_Undo.isClean());
  });
}

CTavikSorviaDoc::~CTavikSorviaDoc() {
  deleteLabels(m_Etiketten);
}

void CTavikSorviaDoc::SetPathName(const QString& path) {
  m_strPathName = path;
  // The title is the file name without its folder, e.g. "/data/kasse.et2" gives "kasse.et2".
  m_strTitle = QFileInfo(path).fileName();
}

void CTavikSorviaDoc::SetModifiedFlag(bool modified) {
  // Emits only on a real change, so listeners see each switch once.
  if (modified == m_bModified) return;
  m_bModified = modified;
  emit modifiedChanged(modified);
}

CSize CTavikSorviaDoc::LabelSize() const {
  // Without a bound format a fixed fallback size is used, so symbol fitting still gets a label
  // size.
  if (m_pPapierFormat) return m_pPapierFormat->m_sizeEtikette;
  return CSize{1000, 999};
}

// ---------------------------------------------------------------- stacks

void CTavikSorviaDoc::AskKeepUebernehmen() {
  // Asks only while the switch is on; answering No also drops the kept pattern label, so nothing
  // is taken over.
  if (!m_App.g_bUebernehmen) return;
  if (messages::ask(QStringLiteral("Änderungen übernehmen\nist aktiviert.\n\nAktiviert lassen?"),
                    messages::Buttons::YesNo) == messages::Answer::No) {
    m_App.g_bUebernehmen = false;
    m_App.g_pMuster.reset();
  }
}

bool CTavikSorviaDoc::OnNewDocument() {
  // Typed text is flushed first so the pattern copy that DeleteContents takes includes it.
  CommitPendingEdits();
  DeleteContents();
  Guard(nullptr, false, std::nullopt);
  StartNewStack();
  emit stackReplaced();
  return true;
}

void CTavikSorviaDoc::StartNewStack() {
  MakeUntitled();
  SetModifiedFlag(false);
  // Comes before the first label is built, because AktuellesMuster reads the switch this may turn
  // off.
  AskKeepUebernehmen();
  m_pPapierFormat = m_App.m_pAktFormat;
  // A layout is taken from the application only together with a format; otherwise BindFallback
  // picks both.
  if (m_pPapierFormat) m_pLayout = m_App.m_pAktLayout;
  BindFallback();
  // Without any layout the stack starts empty and nothing is current.
  if (m_pLayout) {
    auto label = NewLabel(AktuellesMuster());
    m_Etiketten.push_back(label.release());
    MakeCurrent(m_Etiketten.begin(), 1);
  }
}

std::unique_ptr<CStackState> CTavikSorviaDoc::SetStackAside() {
  // What "Änderungen übernehmen" gives the new stack's first label.
  m_App.g_pMuster = Muster();
  // The state swapped in carries the same format and layout as now, and the application's current
  // ones, so the binding survives; the labels, path, lock, read-only flag and stamp move into the
  // returned state.
  auto before = std::make_unique<CStackState>();
  before->title = QStringLiteral("Unbenannt");
  before->format = m_pPapierFormat;
  before->layout = m_pLayout;
  before->nextFormat = m_App.m_pAktFormat;
  before->nextLayout = m_App.m_pAktLayout;
  SwapStack(*before);
  return before;
}

void CTavikSorviaDoc::SwapStack(CStackState& other) {
  // The current number travels with the state: the outgoing one goes into other.current, and the
  // incoming one is turned back into a position after the swap.
  int32_t current = m_nAktuell;
  // Told while the labels are still there.
  if (CEtikette* previous = CurrentLabel()) {
    MakeCurrent(m_Etiketten.end(), 0);
    emit currentLabelChanged(previous, nullptr);
  }
  m_Etiketten.swap(other.labels);
  std::swap(current, other.current);
  std::swap(m_strPathName, other.path);
  std::swap(m_strTitle, other.title);
  std::swap(m_pPapierFormat, other.format);
  std::swap(m_pLayout, other.layout);
  // The application's current format and layout are swapped as well, so new labels follow the
  // incoming stack.
  std::swap(m_App.m_pAktFormat, other.nextFormat);
  std::swap(m_App.m_pAktLayout, other.nextLayout);
  std::swap(m_pLock, other.lock);
  std::swap(m_bReadOnly, other.readOnly);
  std::swap(m_stamp, other.stamp);
  // A number outside the list, e.g. 0, leaves nothing current.
  const POSITION at = LabelAt(current);
  MakeCurrent(at, at == m_Etiketten.end() ? 0 : current);
}

void CTavikSorviaDoc::ExchangeStack(CStackState& other) {
  // Swapping is its own inverse: a second call with the same state brings the first stack back.
  SwapStack(other);
  emit stackReplaced();
}

void CTavikSorviaDoc::ReplaceStack(const QString& text, std::unique_ptr<CStackState> before) {
  // QUndoStack::push runs the command's redo at once.
  m_Undo.push(new CStackReplaceCommand(*this, text, std::move(before)));
  emit stackReplaced();
}

void CTavikSorviaDoc::BindFallback() {
  // Fills only what is missing: with formats [A, B] and none bound, A becomes bound and current,
  // then A's first layout.
  if (!m_pPapierFormat && !m_App.m_pFormate.empty()) {
    m_pPapierFormat = m_App.m_pFormate.front();
    m_App.m_pAktFormat = m_pPapierFormat;
  }
  if (m_pPapierFormat && !m_pLayout) {
    m_pLayout = m_pPapierFormat->FirstLayout();
    // When the format has no layout, the application's current layout stays as it was.
    if (m_pLayout) m_App.m_pAktLayout = m_pLayout;
  }
}

void CTavikSorviaDoc::BindFirstFormat() {
  // Does nothing once a format is bound or when there are no formats at all.
  if (m_pPapierFormat || m_App.m_pFormate.empty()) return;
  // Cleared so that BindFallback takes the new format's first layout; a first label is added only
  // if one is found.
  m_pLayout = nullptr;
  BindFallback();
  if (m_pLayout) AddLabel(NoPosition());
  emit bindingChanged();
}

void CTavikSorviaDoc::ForgetModel() {
  // Empties the stack and drops both bindings, so no pointer to a format or layout stays bound.
  CommitPendingEdits();
  DeleteContents();
  m_pPapierFormat = nullptr;
  m_pLayout = nullptr;
  emit stackReplaced();
}

void CTavikSorviaDoc::MakeUntitled() {
  m_strPathName.clear();
  m_strTitle = QStringLiteral("Unbenannt");
}

std::unique_ptr<CEtikette> CTavikSorviaDoc::Muster() {
  // Returns a copy, not the label itself, so it outlives DeleteContents; the first label is used
  // when none is current, and nothing is returned for an empty stack.
  if (m_Etiketten.empty()) return nullptr;
  CEtikette* label = CurrentLabel() ? CurrentLabel() : m_Etiketten.front();
  auto muster = std::make_unique<CEtikette>();
  CopyLabel(*label, *muster);
  return muster;
}

CEtikette* CTavikSorviaDoc::AktuellesMuster() {
  if (!m_App.g_bUebernehmen) return nullptr;
  // The current label wins; the kept pattern is used only when nothing is current, e.g. in a stack
  // that was just emptied.
  CEtikette* source = CurrentLabel() ? CurrentLabel() : m_App.g_pMuster.get();
  // Nothing to take over: the switch goes off and the layout serves.
  if (!source) SwitchUebernehmen(false);
  return source;
}

void CTavikSorviaDoc::SwitchUebernehmen(bool on) {
  // Emits only on a real change.
  if (m_App.g_bUebernehmen == on) return;
  m_App.g_bUebernehmen = on;
  emit uebernehmenChanged(on);
}

void CTavikSorviaDoc::DeleteContents() {
  // The steps refer to the labels that go now.
  m_Undo.clear();
  // Taken before the labels are deleted, so a new stack can start from it.
  m_App.g_pMuster = Muster();
  // Told while the labels are still there.
  if (CEtikette* previous = CurrentLabel()) {
    MakeCurrent(m_Etiketten.end(), 0);
    emit currentLabelChanged(previous, nullptr);
  }
  deleteLabels(m_Etiketten);
  // Set again on the now empty list, so nothing is current and the number is 0.
  MakeCurrent(m_Etiketten.end(), 0);
}

bool CTavikSorviaDoc::SaveModified() {
  // The field being edited counts as a change.
  CommitPendingEdits();
  // A new stack whose only label holds nothing of the user's goes without a question.
  if (m_strTitle == QLatin1String("Unbenannt") && m_Etiketten.size() == 1 && m_Etiketten.front()->IsBlank())
    return true;
  if (!m_bModified) return true;
  // Returning true lets the caller go on: No discards, Yes saves, and Cancel or a closed question
  // stops the caller.
  switch (messages::ask(QStringLiteral("Änderungen in %1 speichern?").arg(m_strTitle), messages::Buttons::YesNoCancel)) {
    case messages::Answer::No: return true;
    case messages::Answer::Yes: break;
    default: return false;
  }
  // A stack opened read-only is saved under another name.
  QString path = m_bReadOnly ? QString() : m_strPathName;
  // An untitled or read-only stack asks for a path; an empty answer means cancel.
  if (path.isEmpty()) path = promptSavePath(m_strTitle);
  if (path.isEmpty()) return false;
  // The save's result decides whether the caller goes on.
  return OnSaveDocument(path);
}

// ---------------------------------------------------------------- labels

void CTavikSorviaDoc::BuildFromLayout(CEtikette& label) {
  if (!m_pLayout) return;
  const auto& fields = m_pLayout->m_Objekte;
  const auto isSymbol = [](const CTavikObj* f) { return f->m_nKind == FIELD_SYMBOL; };
  // Counted first so both lists are reserved once, e.g. 5 layout fields with 2 symbols reserve 2
  // symbols and 3 texts.
  const size_t symbols = size_t(std::count_if(fields.begin(), fields.end(), isSymbol));
  label.m_Symbole.reserve(symbols);
  label.m_Texte.reserve(fields.size() - symbols);
  for (const CTavikObj* field : m_pLayout->m_Objekte) {
    if (field->m_nKind == FIELD_SYMBOL) {
      auto symbol = std::make_unique<COLEObj>();
      // A symbol that cannot be set is reported and left out, so the label can end up with fewer
      // symbols than the layout has.
      if (!symbol->SetSymbolOrKein(field->m_strText, this)) {
        InformSymbolRemoved();
        continue;
      }
      symbol->m_rect = field->m_rect;
      symbol->m_strDBLink = field->m_strDBLink;
      symbol->m_bSuchfeld = field->m_bSuchfeld;
      symbol->m_bAuto = field->m_bAuto;
      // An automatic symbol is fitted to its picture only when a format gives the label size.
      if (symbol->m_bAuto && m_pPapierFormat) symbol->FitWidthToPicture(m_pPapierFormat->m_sizeEtikette);
      label.m_Symbole.push_back(symbol.release());
      continue;
    }
    // Each text field copies the layout field; its text starts as the default text.
    auto* text = new CTavikObj;
    text->m_rect = field->m_rect;
    text->m_bSuchfeld = field->m_bSuchfeld;
    text->m_nKind = field->m_nKind;
    text->m_nStrichcode = field->m_nStrichcode;
    text->m_cf = field->m_cf;
    // The default text is forced to grey and the colour marked valid in the mask; the pitch and
    // family are reset and the size member is set, so the format is complete.
    text->m_cf.crTextColor = kGreyText;
    text->m_cf.dwMask |= CHARFORMAT::CFM_COLOR;
    text->m_cf.bPitchAndFamily = 0;
    text->m_cf.cbSize = CHARFORMAT::kSize;
    text->m_bAuto = field->m_bAuto;
    text->m_nAlign = field->m_nAlign;
    text->m_strText = field->m_strText;
    // An automatic field gets a font size worked out from its box; any other field keeps the
    // layout's size.
    text->m_nSchriftgroesse = field->m_bAuto ? AutoFontSize(field->m_rect) : field->m_nSchriftgroesse;
    text->m_crColor = field->m_crColor;
    // Keeping the layout text as the default lets CommitFieldText tell an untouched field from a
    // typed one.
    text->m_strStandardText = field->m_strText;
    label.m_Texte.push_back(text);
  }
}

std::unique_ptr<CEtikette> CTavikSorviaDoc::NewLabel(CEtikette* source) {
  auto label = std::make_unique<CEtikette>();
  // With a source, the new label copies its fields and formats but starts with every text empty;
  // without one, it is built from the layout.
  if (source) {
    CopyLabel(*source, *label);
    for (CTavikObj* t : label->m_Texte) t->m_strText.clear();
  } else {
    BuildFromLayout(*label);
  }
  // Both ways the label starts with status 0 and a count of 1.
  label->m_nStatus = 0;
  label->m_nAnzahl = 1;
  return label;
}

void CTavikSorviaDoc::AddLabel(POSITION after) {
  CommitPendingEdits();
  // Typed text is flushed first so the pattern copy includes it.
  AddLabel(after, NewLabel(AktuellesMuster()));
}

void CTavikSorviaDoc::AddLabel(POSITION after, std::unique_ptr<CEtikette> built) {
  CEtikette* label = built.release();
  InsertLabel(after, label);
  // The step records the label and its number after insertion, which InsertLabel has just made
  // current.
  m_Undo.push(new CLabelMoveCommand(*this, QStringLiteral("Neue Etikette"), label, m_nAktuell,
                                    CLabelMoveCommand::Inserted, CLabelMoveCommand::Kept));
}

void CTavikSorviaDoc::InsertLabel(POSITION after, CEtikette* label) {
  // The new label's number follows from where it goes.
  int32_t number;
  // Examples with 4 labels and number 2 current: after end() gives 5, after the current label
  // gives 3, after the first label (index 0) gives 2.
  if (after == m_Etiketten.end())
    number = int32_t(m_Etiketten.size()) + 1;
  else if (after == m_posAktuell)
    number = m_nAktuell + 1;
  else
    number = int32_t(std::distance(m_Etiketten.begin(), after)) + 2;
  PutLabelAt(number, label);
}

void CTavikSorviaDoc::PutLabelAt(int32_t number, CEtikette* label) {
  // Clamped into the list, e.g. 0 gives 1, and 9 in a 4-label list gives 5, the tail.
  number = std::clamp<int32_t>(number, 1, int32_t(m_Etiketten.size()) + 1);
  CEtikette* previous = CurrentLabel();
  // A label at the tail needs no walk through the list.
  const auto at = size_t(number) > m_Etiketten.size() ? m_Etiketten.end() : std::next(m_Etiketten.begin(), number - 1);
  // The inserted label becomes current with its number, and the signals follow so views see the
  // grown list.
  MakeCurrent(m_Etiketten.insert(at, label), number);
  emit labelsInserted(number, 1);
  emit currentLabelChanged(previous, label);
}

CTavikSorviaDoc::POSITION CTavikSorviaDoc::LabelAt(int32_t number) {
  // Returns end() when out of range, which callers take to mean nothing.
  if (number < 1 || size_t(number) > m_Etiketten.size()) return m_Etiketten.end();
  return std::next(m_Etiketten.begin(), number - 1);
}

std::unique_ptr<CEtikette> CTavikSorviaDoc::TakeLabelAt(int32_t number) {
  // Returns nullptr for a number outside 1..size.
  if (number < 1 || number > int32_t(m_Etiketten.size())) return nullptr;
  return TakeLabel(std::next(m_Etiketten.begin(), number - 1));
}

void CTavikSorviaDoc::RemoveLabel(POSITION pos) {
  // The number is worked out before TakeLabel erases pos.
  const int32_t number = int32_t(std::distance(m_Etiketten.begin(), pos)) + 1;
  // The step keeps the label, so that undo brings it back.
  CEtikette* label = TakeLabel(pos).release();
  m_Undo.push(new CLabelMoveCommand(*this, QStringLiteral("Etikette entfernen"), label, number,
                                    CLabelMoveCommand::Removed, CLabelMoveCommand::Kept));
}

std::unique_ptr<CEtikette> CTavikSorviaDoc::TakeLabel(POSITION pos) {
  const int32_t number = int32_t(std::distance(m_Etiketten.begin(), pos)) + 1;
  CEtikette* taken = *pos;
  // When the current label goes, its successor becomes current under the same number; at the tail
  // the predecessor takes the number minus 1, and taking the only label leaves nothing current.
  if (pos == m_posAktuell) {
    const auto next = std::next(pos);
    if (next != m_Etiketten.end())
      m_posAktuell = next;  // the next label takes the same number
    else
      MakeCurrent(pos == m_Etiketten.begin() ? m_Etiketten.end() : std::prev(pos), m_nAktuell - 1);
    // Told while the label taken is still in the stack.
    emit currentLabelChanged(taken, CurrentLabel());
  } else if (m_posAktuell != m_Etiketten.end() && number < m_nAktuell) {
    // Taking a label before the current one lowers the current number by one, e.g. current 3, take
    // 1: current becomes 2.
    --m_nAktuell;
  }
  // Ownership passes to the caller; erasing removes only the pointer from the list.
  std::unique_ptr<CEtikette> label(taken);
  m_Etiketten.erase(pos);
  // Emitted after erasing, so listeners see the list without the label.
  emit labelsRemoved(number, 1);
  return label;
}

// The copy goes through the archive stream, in memory: text fields first,
// then symbols, which take their pictures from the symbol cache as they load.
bool CTavikSorviaDoc::CopyLabel(CEtikette& src, CEtikette& dst) {
  QByteArray bytes;
  QBuffer device(&bytes);
  try {
    // Written into a byte buffer and then read back as new objects, so the destination shares no
    // field object with the source.
    device.open(QIODevice::WriteOnly);
    {
      // Has its own scope so the storing archive is gone before the buffer is reopened for
      // reading.
      CArchive ar(&device, CArchive::store, 4096);
      ar << src.m_nAnzahl << src.m_nStatus;
      SerializeList<CTavikObj>(ar, src.m_Texte);
      SerializeList<COLEObj>(ar, src.m_Symbole);
      ar.Close();
    }
    device.close();
    device.open(QIODevice::ReadOnly);
    CArchive ar(&device, CArchive::load, 4096);
    // The reading archive knows the document, which symbol loading uses.
    ar.m_pDocument = this;
    ar >> dst.m_nAnzahl >> dst.m_nStatus;
    SerializeList<CTavikObj>(ar, dst.m_Texte);
    SerializeList<COLEObj>(ar, dst.m_Symbole);
  } catch (const CArchiveException&) {
    return false;  // cannot happen in memory; the destination keeps what it got
  }
  // The changed flag is not streamed, so it is copied by hand.
  dst.m_bChanged = src.m_bChanged;
  return true;
}

// ---------------------------------------------------------------- navigation

void CTavikSorviaDoc::MakeCurrent(POSITION pos, int32_t number) {
  // Keeps the rule that end() always goes with number 0, whatever number is passed.
  m_posAktuell = pos;
  m_nAktuell = pos == m_Etiketten.end() ? 0 : number;
}

void CTavikSorviaDoc::MakeCurrent(POSITION pos) {
  // Counts the position from the start, e.g. the third label gives 3; this walks the list.
  MakeCurrent(pos, int32_t(std::distance(m_Etiketten.begin(), pos)) + 1);
}

// Navigation, saving and undo call this first so that text still being typed counts.
void CTavikSorviaDoc::CommitPendingEdits() { emit pendingEditsWanted(); }

void CTavikSorviaDoc::Show(POSITION pos, int32_t number) {
  CommitPendingEdits();
  CEtikette* previous = CurrentLabel();
  // The number is taken as given; callers compute it.
  if (pos != m_posAktuell) MakeCurrent(pos, number);
  // Showing the same label again lets go of its selection as well.
  emit currentLabelChanged(previous, CurrentLabel());
}

void CTavikSorviaDoc::GoTo(POSITION pos) {
  // Staying on the same label reuses the kept number; any other position is counted from the
  // start.
  Show(pos, pos == m_posAktuell ? m_nAktuell : int32_t(std::distance(m_Etiketten.begin(), pos)) + 1);
}

// With nothing current Show gets the same position, so only the signal goes out.
void CTavikSorviaDoc::GoToFirst() { Show(CurrentLabel() ? m_Etiketten.begin() : m_posAktuell, 1); }

void CTavikSorviaDoc::GoToPrevious() {
  const bool back = CurrentLabel() && m_posAktuell != m_Etiketten.begin();
  // At the first label the position stays the same, and Show ignores the number passed because it
  // only moves when the position differs.
  Show(back ? std::prev(m_posAktuell) : m_posAktuell, m_nAktuell - 1);
}

void CTavikSorviaDoc::GoToNext() {
  CommitPendingEdits();
  CEtikette* label = CurrentLabel();
  if (!label) return;
  const auto next = std::next(m_posAktuell);
  // Past the last label a new one is added unless the last label is blank, so typing and then
  // going next at the tail grows the stack by one.
  if (next != m_Etiketten.end())
    Show(next, m_nAktuell + 1);
  else if (!label->IsBlank())
    AddLabel(NoPosition());
  else
    Show(m_posAktuell, m_nAktuell);  // a blank last label stays current
}

void CTavikSorviaDoc::GoToLast() {
  // With nothing current the position stays end(), and the number is ignored.
  Show(CurrentLabel() ? std::prev(m_Etiketten.end()) : m_posAktuell, int32_t(m_Etiketten.size()));
}

// ---------------------------------------------------------------- label clipboard

void CTavikSorviaDoc::CopyToAblage() {
  CommitPendingEdits();
  if (CEtikette* label = CurrentLabel()) CopyToAblage(*label);
}

void CTavikSorviaDoc::CopyToAblage(CEtikette& label) {
  auto copy = std::make_unique<CEtikette>();
  // A copy goes to the clipboard; the label itself stays.
  CopyLabel(label, *copy);
  // The step is pushed with copy.get() before the copy moves into the clipboard; the pointer stays
  // valid because the move only changes the owner.
  m_Undo.push(new CAblageCopyCommand(*this, QStringLiteral("Etikette kopieren"), copy.get()));
  m_App.g_Ablage.push_back(std::move(copy));
}

void CTavikSorviaDoc::CutLabel() {
  CommitPendingEdits();
  const QString text = QStringLiteral("Etikette ausschneiden");
  // Every step of the cut forms one macro, undone together.
  m_Undo.beginMacro(text);
  if (CEtikette* label = CurrentLabel()) {
    const auto cut = m_posAktuell;
    // The only label: a new one takes its place.
    if (m_Etiketten.size() == 1) AddLabel(cut);
    // Counted after the possible insert; the new label went after the cut one, so its number does
    // not change.
    const int32_t number = int32_t(std::distance(m_Etiketten.begin(), cut)) + 1;
    m_App.g_Ablage.push_back(TakeLabel(cut));
    m_Undo.push(new CLabelMoveCommand(*this, text, label, number, CLabelMoveCommand::Removed,
                                      CLabelMoveCommand::AblageBack));
  } else {
    // With nothing current, a new label is added instead.
    AddLabel(NoPosition());
  }
  m_Undo.endMacro();
  SetModifiedFlag();
}

void CTavikSorviaDoc::PasteFromAblage() {
  CommitPendingEdits();
  // Pasting goes after the current label, so the first label is made current when none is.
  if (!CurrentLabel() && !m_Etiketten.empty()) Show(m_Etiketten.begin(), 1);
  const QString text = QStringLiteral("Etikette einfügen");
  m_Undo.beginMacro(text);
  if (m_App.g_Ablage.empty()) {
    // An empty clipboard adds a new label instead.
    AddLabel(m_posAktuell);
  } else {
    // Each pasted label follows the one pasted before it; the stack owns them now.
    for (auto& pasted : m_App.g_Ablage) {
      CEtikette* label = pasted.release();
      // InsertLabel makes each pasted label current, so the next one follows it: clipboard [A, B]
      // after label 2 gives A as 3 and B as 4.
      InsertLabel(m_posAktuell, label);
      m_Undo.push(new CLabelMoveCommand(*this, text, label, m_nAktuell, CLabelMoveCommand::Inserted,
                                        CLabelMoveCommand::AblageFront));
    }
    // The clipboard's pointers were released, so clearing only drops empty holders.
    m_App.g_Ablage.clear();
  }
  m_Undo.endMacro();
  SetModifiedFlag();
}

void CTavikSorviaDoc::SetUebernehmen(bool on) {
  const bool was = m_App.g_bUebernehmen;
  // The old pattern moves into the undo step whatever happens next.
  std::unique_ptr<CEtikette> muster = std::move(m_App.g_pMuster);
  if (on && !m_Etiketten.empty()) {
    // The label shown again, without a selection; the first when none is current.
    if (CurrentLabel())
      Show(m_posAktuell, m_nAktuell);
    else
      Show(m_Etiketten.begin(), 1);
    if (CEtikette* label = CurrentLabel()) {
      m_App.g_pMuster = std::make_unique<CEtikette>();
      CopyLabel(*label, *m_App.g_pMuster);
    }
  }
  SwitchUebernehmen(on);
  // Switching it on again takes a new snapshot: that is a step as well.
  if (on || was)
    m_Undo.push(new CUebernehmenCommand(*this, QStringLiteral("Änderungen übernehmen"), was, std::move(muster)));
}

void CTavikSorviaDoc::StopUebernehmen() {
  m_App.g_pMuster.reset();
  SwitchUebernehmen(false);
}

void CTavikSorviaDoc::ExchangeUebernehmen(bool& on, std::unique_ptr<CEtikette>& muster) {
  // Swaps the switch and the pattern with the caller's values, which then hold the previous ones,
  // so each call reverses the one before.
  std::swap(m_App.g_pMuster, muster);
  const bool was = m_App.g_bUebernehmen;
  SwitchUebernehmen(on);
  on = was;
}

// ---------------------------------------------------------------- field and label properties

CEtikette* CTavikSorviaDoc::LabelOf(const CTavikObj& field) {
  const auto holds = [&field](const CEtikette* label) {
    return std::find(label->m_Texte.begin(), label->m_Texte.end(), &field) != label->m_Texte.end();
  };
  // The current label is tried first; otherwise the whole stack is searched, giving nullptr when
  // no label holds the field.
  if (CEtikette* label = CurrentLabel(); label && holds(label)) return label;
  const auto it = std::find_if(m_Etiketten.begin(), m_Etiketten.end(), holds);
  return it == m_Etiketten.end() ? nullptr : *it;
}

CEtikette* CTavikSorviaDoc::LabelOf(const COLEObj& symbol) {
  const auto holds = [&symbol](const CEtikette* label) {
    return std::find(label->m_Symbole.begin(), label->m_Symbole.end(), &symbol) != label->m_Symbole.end();
  };
  if (CEtikette* label = CurrentLabel(); label && holds(label)) return label;
  const auto it = std::find_if(m_Etiketten.begin(), m_Etiketten.end(), holds);
  return it == m_Etiketten.end() ? nullptr : *it;
}

void CTavikSorviaDoc::FieldChanged(CTavikObj& field, FieldChanges what) {
  emit fieldChanged(LabelOf(field), &field, what);
}

void CTavikSorviaDoc::SymbolChanged(COLEObj& symbol, FieldChanges what) {
  emit symbolChanged(LabelOf(symbol), &symbol, what);
}

void CTavikSorviaDoc::LabelChanged(CEtikette* label, bool modified) {
  // labelChanged goes out only when the label's flag first turns on; the stack's modified flag is
  // set only when asked.
  if (label && !label->m_bChanged) {
    label->m_bChanged = 1;
    emit labelChanged(label);
  }
  if (modified) SetModifiedFlag();
}

void CTavikSorviaDoc::SetAnzahl(int32_t count, bool commit) {
  CEtikette* label = CurrentLabel();
  if (!label) return;
  // The count change is always signalled and recorded; commit decides whether the label and the
  // stack count as changed.
  auto before = Snapshot(label);
  label->m_nAnzahl = count;
  emit labelChanged(label);
  if (commit) LabelChanged(label, true);
  RecordLabel(QStringLiteral("Anzahl ändern"), label, std::move(before), CLabelCommand::Anzahl);
}

void CTavikSorviaDoc::CommitFieldText(CTavikObj& field, const std::string& typed) {
  // Empty input, or input equal to the default text, brings the default back.
  const bool standard = typed.empty() || typed == field.m_strStandardText;
  std::string text = standard ? field.m_strStandardText : typed;
  const CPreisFormat& preise = m_App.m_Preise;
  CTavikObj* euro = nullptr;
  std::string euroText;
  // For a DM price field the text is reformatted only when it reads as an amount; the Euro text is
  // computed from that amount with the application's Euro factor.
  if (!standard && field.m_nKind == FIELD_PRICE_DM) {
    // A text that is no price stays as typed and leaves the Euro field alone.
    const QString price = toQString(typed);
    if (const std::optional<double> amount = preise.amount(price)) {
      text = fromQString(preise.formatPreis(price));
      // Only the first Euro field is written.
      if (CEtikette* label = LabelOf(field)) {
        const auto first = std::find_if(label->m_Texte.begin(), label->m_Texte.end(),
                                        [](const CTavikObj* t) { return t->m_nKind == FIELD_PRICE_EURO; });
        if (first != label->m_Texte.end()) euro = *first;
      }
      euroText = fromQString(preise.euroText(*amount, m_App.m_fEuroFactor));
    }
  } else if (!standard && field.m_nKind == FIELD_PRICE_EURO && m_App.m_fEuroFactor < 0) {
    // A typed Euro text is dropped while the Euro factor is negative.
    text.clear();
  }
  // Nothing changes, so nothing is signalled or recorded.
  if (text == field.m_strText) return;
  CEtikette* label = LabelOf(field);
  auto before = Snapshot(label);
  // The default text is grey; a text of the user's takes the field's colour
  // once it replaces the default text.
  FieldChanges what = Text;
  // Read before the text is replaced.
  const bool wasStandard = field.m_strText == field.m_strStandardText;
  field.m_strText = text;
  // Only a switch between default and typed text changes the colour: typing over the grey default
  // takes the field's colour, and clearing it turns it grey again.
  if (standard || wasStandard) {
    field.m_cf.crTextColor = standard ? kGreyText : field.m_crColor;
    field.m_cf.dwMask |= CHARFORMAT::CFM_COLOR;
    what |= Format;
  }
  LabelChanged(label, true);
  FieldChanged(field, what);
  // The Euro field is written inside the same undo step, since the snapshots cover the whole
  // label.
  if (euro) {
    euro->m_strText = euroText;
    euro->m_cf.crTextColor = euro->m_crColor;
    euro->m_cf.dwMask |= CHARFORMAT::CFM_COLOR;
    FieldChanged(*euro, Text | Format);
  }
  RecordLabel(QStringLiteral("Text ändern"), label, std::move(before));
}

bool CTavikSorviaDoc::SetFieldAlign(CTavikObj& field, int32_t align) {
  // Values outside ALIGN_LEFT..ALIGN_RIGHT are refused, with nothing changed or recorded.
  if (align < ALIGN_LEFT || align > ALIGN_RIGHT) return false;
  CEtikette* label = LabelOf(field);
  auto before = Snapshot(label);
  field.m_nAlign = align;
  LabelChanged(label, true);
  FieldChanged(field, Align);
  RecordLabel(QStringLiteral("Ausrichtung ändern"), label, std::move(before));
  return true;
}

bool CTavikSorviaDoc::SetFieldCharFormat(CTavikObj& field, const CHARFORMAT& cf, uint32_t mask) {
  CEtikette* label = LabelOf(field);
  auto before = Snapshot(label);
  // When Merge returns false nothing is signalled or recorded, and false is returned.
  if (!field.m_cf.Merge(cf, mask)) return false;
  // A style is the user's change of the stack; a font, as the program always had it, only of the label.
  const bool style = (mask & CHARFORMAT::kEffectsMask) != 0;
  LabelChanged(label, style);
  FieldChanged(field, Format);
  RecordLabel(style ? QStringLiteral("Schriftstil ändern") : QStringLiteral("Schriftart ändern"), label,
              std::move(before));
  return true;
}

void CTavikSorviaDoc::SetFieldColor(CTavikObj& field, uint32_t colorref) {
  CEtikette* label = LabelOf(field);
  auto before = Snapshot(label);
  // Sets both the field's colour and the format's text colour so the text shows it at once; the
  // label and stack flags are not touched here.
  field.m_crColor = colorref;
  field.m_cf.crTextColor = colorref;
  field.m_cf.dwMask |= CHARFORMAT::CFM_COLOR;
  FieldChanged(field, Color | Format);
  RecordLabel(QStringLiteral("Farbe ändern"), label, std::move(before));
}

void CTavikSorviaDoc::SetFieldHeight(CTavikObj& field, int32_t height) {
  CEtikette* label = LabelOf(field);
  auto before = Snapshot(label);
  // The top stays and only the bottom moves, e.g. top 10 and height 40 give bottom 50.
  field.m_rect.bottom = field.m_rect.top + height;
  // false: the label's flag turns on, but the stack's modified flag stays as it is.
  LabelChanged(LabelOf(field), false);
  FieldChanged(field, Geometry);
  RecordLabel(QStringLiteral("Feldgröße ändern"), label, std::move(before), CLabelCommand::FieldSize,
              FieldIndex(label, field));
}

void CTavikSorviaDoc::SetFieldWidth(CTavikObj& field, int32_t width) {
  CEtikette* label = LabelOf(field);
  auto before = Snapshot(label);
  // The left edge stays, e.g. left 20 and width 100 give right 120.
  field.m_rect.right = field.m_rect.left + width;
  LabelChanged(LabelOf(field), false);
  FieldChanged(field, Geometry);
  RecordLabel(QStringLiteral("Feldgröße ändern"), label, std::move(before), CLabelCommand::FieldSize,
              FieldIndex(label, field));
}

void CTavikSorviaDoc::SetFontSize(CTavikObj& field, int32_t size) {
  CEtikette* label = LabelOf(field);
  auto before = Snapshot(label);
  field.m_nSchriftgroesse = size;
  // Marks only the label as changed, not the stack.
  LabelChanged(LabelOf(field), false);
  FieldChanged(field, FontSize);
  RecordLabel(QStringLiteral("Schriftgröße ändern"), label, std::move(before), CLabelCommand::FontSize,
              FieldIndex(label, field));
}

void CTavikSorviaDoc::DragField(CTavikObj& field, const CRect& rect) {
  CEtikette* label = LabelOf(field);
  auto before = Snapshot(label);
  const int32_t oldHeight = field.m_rect.Height();
  field.m_rect = rect;
  // An automatic field's font scales by the height ratio, e.g. size 12 with the height going from
  // 40 to 60 gives 12 / (40/60) = 18; a zero height on either side leaves the size alone.
  const int32_t newHeight = rect.Height();
  // The font scales with the box.
  if (field.m_bAuto && oldHeight != 0 && newHeight != 0)
    field.m_nSchriftgroesse = int32_t(field.m_nSchriftgroesse / (double(oldHeight) / newHeight));
  SetModifiedFlag();
  FieldChanged(field, Geometry | FontSize);
  RecordLabel(QStringLiteral("Feld verschieben"), label, std::move(before));
}

void CTavikSorviaDoc::FitField(CTavikObj& field, const CRect& rect) {
  // Sets the box without a snapshot, undo step or modified flag.
  field.m_rect = rect;
  FieldChanged(field, Geometry);
}

void CTavikSorviaDoc::SetFieldAuto(CTavikObj& field, bool automatic) {
  CEtikette* label = LabelOf(field);
  auto before = Snapshot(label);
  // Only the flag changes here; the font size stays as it is.
  field.m_bAuto = automatic;
  FieldChanged(field, Auto);
  RecordLabel(QStringLiteral("Automatische Größe"), label, std::move(before));
}

void CTavikSorviaDoc::SetSymbolHeight(COLEObj& symbol, int32_t height) {
  CEtikette* label = LabelOf(symbol);
  auto before = Snapshot(label);
  symbol.m_rect.bottom = symbol.m_rect.top + height;
  // With an automatic size, the width is refitted to the picture after the new height.
  if (symbol.m_bAuto) symbol.FitWidthToPicture(LabelSize());
  LabelChanged(LabelOf(symbol), false);
  SymbolChanged(symbol, Geometry);
  RecordLabel(QStringLiteral("Symbolgröße ändern"), label, std::move(before), CLabelCommand::SymbolSize,
              FieldIndex(label, symbol));
}

void CTavikSorviaDoc::SetSymbolWidth(COLEObj& symbol, int32_t width) {
  CEtikette* label = LabelOf(symbol);
  auto before = Snapshot(label);
  // With an automatic width the width stays and the height follows it.
  if (!symbol.m_bAuto)
    symbol.m_rect.right = symbol.m_rect.left + width;
  else
    symbol.FitHeightToPicture(LabelSize());
  LabelChanged(LabelOf(symbol), false);
  SymbolChanged(symbol, Geometry);
  RecordLabel(QStringLiteral("Symbolgröße ändern"), label, std::move(before), CLabelCommand::SymbolSize,
              FieldIndex(label, symbol));
}

void CTavikSorviaDoc::DragSymbol(COLEObj& symbol, const CRect& rect, bool heightChanged) {
  CEtikette* label = LabelOf(symbol);
  auto before = Snapshot(label);
  symbol.m_rect = rect;
  // The picture keeps its proportions: the changed side leads.
  if (symbol.m_bAuto) {
    if (heightChanged)
      symbol.FitWidthToPicture(LabelSize());
    else
      symbol.FitHeightToPicture(LabelSize());
  }
  SetModifiedFlag();
  SymbolChanged(symbol, Geometry);
  RecordLabel(QStringLiteral("Symbol verschieben"), label, std::move(before));
}

void CTavikSorviaDoc::SetSymbolAuto(COLEObj& symbol, bool automatic) {
  CEtikette* label = LabelOf(symbol);
  auto before = Snapshot(label);
  symbol.m_bAuto = automatic;
  // Switching on fits the width at once; switching off keeps the current box.
  if (automatic) symbol.FitWidthToPicture(LabelSize());
  SymbolChanged(symbol, Auto | Geometry);
  RecordLabel(QStringLiteral("Automatische Größe"), label, std::move(before));
}

bool CTavikSorviaDoc::ChangeSymbol(COLEObj& symbol, const std::string& name) {
  CEtikette* label = LabelOf(symbol);
  // A symbol that is in no label is left alone and counts as success.
  if (!label) return true;
  const QString text = QStringLiteral("Symbol wählen");
  auto before = Snapshot(label);
  // When the name cannot be set, the symbol is taken out of its label and deleted; it is signalled
  // first while it still exists, and false tells the caller it is gone.
  if (!symbol.SetSymbolOrKein(name, this)) {
    InformSymbolRemoved();
    LabelChanged(label, false);
    SymbolChanged(symbol, Removed);
    std::erase(label->m_Symbole, &symbol);
    delete &symbol;
    RecordLabel(text, label, std::move(before));
    return false;
  }
  if (symbol.m_bAuto) symbol.FitWidthToPicture(LabelSize());
  LabelChanged(label, false);
  SymbolChanged(symbol, Symbol | Geometry);
  RecordLabel(text, label, std::move(before));
  return true;
}

bool CTavikSorviaDoc::MakeSymbolLocal(COLEObj& symbol, const std::string& name, const std::string& file) {
  // The picture of another symbol is not replaced unasked.
  const std::string owner = m_App.SymbolOfFile(file);
  if (!owner.empty() &&
      messages::ask(QStringLiteral("Die Datei %1 zeigt schon das Symbol %2.\nSoll sie ersetzt werden?")
                        .arg(toQString(file), toQString(owner)),
                    messages::Buttons::YesNo) != messages::Answer::Yes)
    return false;
  // When the picture cannot be copied, nothing is mapped or recorded.
  if (!m_App.CopySymbolPicture(symbol.m_strSymbol, file)) return false;
  m_App.m_mapSymbole[name] = file;
  // The mapping is saved at once and is not part of the step recorded below.
  m_App.SaveConfiguration();
  CEtikette* label = LabelOf(symbol);
  auto before = Snapshot(label);
  symbol.SetSymbol(name, this);
  LabelChanged(label, true);
  SymbolChanged(symbol, Symbol);
  RecordLabel(QStringLiteral("Symbol lokal ändern"), label, std::move(before));
  return true;
}

// ---------------------------------------------------------------- undo and redo

void CTavikSorviaDoc::Undo() {
  // Flushed first so typed text is in the stack before the step is undone.
  CommitPendingEdits();
  m_Undo.undo();
}

void CTavikSorviaDoc::Redo() {
  CommitPendingEdits();
  m_Undo.redo();
}

std::unique_ptr<CEtikette> CTavikSorviaDoc::Snapshot(CEtikette* label) {
  // Without a label there is no copy, so RecordLabel skips the step.
  if (!label) return nullptr;
  auto copy = std::make_unique<CEtikette>();
  CopyLabel(*label, *copy);
  return copy;
}

void CTavikSorviaDoc::RecordLabel(const QString& text, CEtikette* label, std::unique_ptr<CEtikette> before,
                                  int merge, int field) {
  // A field that belongs to no label gives no step.
  if (!label || !before) return;
  // The after state is copied here, once the change is done.
  m_Undo.push(new CLabelCommand(*this, text, *label, std::move(before), Snapshot(label),
                                CLabelCommand::Merge(merge), field));
}

void CTavikSorviaDoc::RestoreLabel(CEtikette& label, CEtikette& state) {
  const auto pos = std::find(m_Etiketten.begin(), m_Etiketten.end(), &label);
  // A label that is no longer in the stack is left as it is.
  if (pos == m_Etiketten.end()) return;
  // Whoever shows the label lets go of its fields before they go.
  if (CurrentLabel() == &label) {
    MakeCurrent(m_Etiketten.end(), 0);
    emit currentLabelChanged(&label, nullptr);
  }
  {
    // A temporary label takes the old field lists, so CopyLabel starts from empty lists; the old
    // fields go with the temporary at the end of this scope.
    CEtikette old;
    std::swap(old.m_Texte, label.m_Texte);
    std::swap(old.m_Symbole, label.m_Symbole);
  }
  CopyLabel(state, label);
  emit labelChanged(&label);
  // The restored label becomes current and is shown.
  Show(pos, int32_t(std::distance(m_Etiketten.begin(), pos)) + 1);
}

void CTavikSorviaDoc::Bind(CPapierFormat* format, CLayout* layout) {
  // Unlike SetLayout, this leaves the application's current format and layout alone.
  m_pPapierFormat = format;
  m_pLayout = layout;
  emit bindingChanged();
}

void CTavikSorviaDoc::SetLayout(CLayout* layout) {
  m_pLayout = layout;
  m_App.m_pAktLayout = layout;
  emit bindingChanged();
}

void CTavikSorviaDoc::ModelChanged() { emit bindingChanged(); }

}  // namespace label
