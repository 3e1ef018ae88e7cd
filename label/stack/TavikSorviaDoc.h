#pragma once
// The stack document: the labels of the open stack, the current label, the
// paper format and layout they use (references into the application's
// model), and every operation on them: new stacks and labels, navigation,
// the label clipboard, "Änderungen übernehmen", every change of a field
// (its text with the price rules, format, alignment, size, colour, symbol)
// and of a label, opening, saving and the automatic save. The program's
// view, the command-line tools and the tests drive the same operations; the
// document behaves the same whoever listens, and tells what changed through
// its signals.

#include <QFlags>
#include <QObject>
#include <QString>
#include <QUndoStack>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <optional>

#include "Archive.h"
#include "Document.h"
#include "Etikette.h"
#include "ImportFilter.h"
#include "Recovery.h"
#include "SafeSave.h"
#include "StackFile.h"
#include "StackLock.h"

namespace label {

class CLayout;
class CPapierFormat;
class CTavikSorviaApp;
struct CStackState;

class CTavikSorviaDoc : public QObject, public CDocument {
  Q_OBJECT
 public:
  using POSITION = CEtikettenListe::iterator;

  // What changed in a field (fieldChanged, symbolChanged).
  enum FieldChange : unsigned {
    Text = 0x1,      // m_strText
    Format = 0x2,    // m_cf: style, font, text colour
    Align = 0x4,     // m_nAlign
    Geometry = 0x8,  // m_rect
    FontSize = 0x10, // m_nSchriftgroesse
    Auto = 0x20,     // m_bAuto
    Color = 0x40,    // m_crColor
    Symbol = 0x80,   // the symbol shown (m_strSymbol and its picture)
    Removed = 0x100, // the field left its label; it is deleted after the signal
  };
  Q_DECLARE_FLAGS(FieldChanges, FieldChange)

  explicit CTavikSorviaDoc(CTavikSorviaApp& app);
  ~CTavikSorviaDoc() override;

  CTavikSorviaApp& App() const { return m_App; }

  // Asks where to save an untitled stack; empty when the user cancels. The
  // window asks the user; without one an untitled stack is not saved.
  std::function<QString(const QString& title)> promptSavePath = [](const QString&) { return QString(); };

  // ---- Stacks (TavikSorviaDocFile.cpp for the file side)
  bool OnNewDocument();
  bool OnOpenDocument(const QString& path);
  bool OnSaveDocument(const QString& path);
  // Writes the stack to `path` (safely), without touching the document's
  // name, its changed marks or "LRU"; "Fehler beim Speichern des Dokuments.",
  // the path and the reason when it fails.
  bool SaveStackFile(const QString& path);
  // The autosave interval: the recovery copy (when guarded), and
  // "AutoSave.et2" into the save folder when automatic saving is on; a file
  // that cannot be written is reported (with the reason) and left as it was.
  // What the user is typing into a field is not taken: the save does not
  // disturb it.
  void AutoSave();
  // Asks whether to save a modified stack (the text of a field being edited
  // counts); false when the user cancels.
  bool SaveModified();
  void DeleteContents();
  // Stores or loads the stack file. Archive errors throw; false when a
  // store finds no template for the layout or a load can bind nothing.
  bool Serialize(CArchive& ar);

  // ---- Labels
  // Creates a label and inserts it after `after` (at the tail for
  // NoPosition()); it becomes current.
  void AddLabel(POSITION after);
  // The same with `label`, built elsewhere (the stack takes it).
  void AddLabel(POSITION after, std::unique_ptr<CEtikette> label);
  // Removes the label at `pos` from the stack (undo brings it back). When it
  // was current, the next label (else the one before) becomes current.
  void RemoveLabel(POSITION pos);
  // Makes `dst` a deep copy of `src` (appending to its lists).
  bool CopyLabel(CEtikette& src, CEtikette& dst);

  // ---- Navigation: what the user is typing is committed first.
  void GoToFirst();
  void GoToPrevious();
  // The next label; after the last one a new label, unless the last is blank.
  void GoToNext();
  void GoToLast();
  void GoTo(POSITION pos);

  // ---- The label clipboard (the application's g_Ablage)
  // "Kopieren": a copy of the current label into the clipboard.
  void CopyToAblage();
  // A copy of `label`, of this stack or another one, into the clipboard.
  void CopyToAblage(CEtikette& label);
  // "Ausschneiden": the current label leaves the stack for the clipboard, so
  // that "Einfügen" brings it back; the only label is replaced by a new one.
  void CutLabel();
  // "Einfügen": the clipboard's labels after the current one (the stack takes
  // them), or a new label when the clipboard is empty.
  void PasteFromAblage();

  // "Änderungen übernehmen" on (with a snapshot of the current label) or off.
  void SetUebernehmen(bool on);
  // The paper format or template changed under the snapshot: "Änderungen
  // übernehmen" goes off, and undo does not bring the old snapshot back.
  void StopUebernehmen();

  // ---- Two programs, crashes and logouts (TavikSorviaDocGuard.cpp). The
  // program's own document locks the stacks it opens and keeps a recovery
  // copy of unsaved changes in `recoveryFolder`; the tools' documents do
  // neither. Every document checks before saving over the file it read that
  // nobody else has written it since.
  void EnableStackGuards(const QString& recoveryFolder);
  // Opened while another program held it: saving asks for a new name.
  bool IsReadOnly() const { return m_bReadOnly; }
  // Writes the recovery copy when the stack has unsaved changes, and removes
  // it when it has none; with `takeTyping` (the end of the session) what the
  // user is typing into a field is committed first.
  void WriteRecovery(bool takeTyping = false);
  // The stack was closed normally: its recovery copy goes.
  void DiscardRecovery();
  // Offers the recovery copies that ended programs left, newest first: the
  // first one taken becomes the stack (modified, under its own name), the
  // ones refused go.
  void OfferRecovery();

  // ---- "Mit Datenbank Verbinden" (TavikSorviaDocFill.cpp): a new stack on
  // the stack's layout with one label per row of the bound columns. With
  // `csvFile` every binding reads that CSV file as its table instead of its
  // data source. False (after the message) when no stack was built; the
  // stack is then as it was. Undo brings the stack before back.
  bool FillFromDatabase(const QString& csvFile = QString());

  // ---- "Alte Stapel importieren" (TavikSorviaDocImport.cpp): a new stack on
  // the old stack's paper format, titled as the old stack. In the 1:1 mode
  // every old label is rebuilt field by field; in the filter mode every old
  // label fills a label of the chosen layout through the filter map. The
  // old labels are deleted. Undo brings the stack before back.
  void ImportOldStack(CImportFilter& import);
  // "Gehe zu" onto label `number` of the stack file `path`: the file keeps it
  // as its current label (written safely; a file that cannot be written is
  // left as it was, and the user is told), then the stack opens there. The caller asks about the
  // open stack's changes first. False when the file does not open.
  bool OpenStackAt(const QString& path, int32_t number);

  // ---- Changes of a field of the current label. Sizes are in label units.
  // A field's text as the user leaves it: an empty text or the default text
  // shows the default text in grey; a DM price is normalised and fills the
  // label's first Euro field; with a negative Euro factor a Euro field stays
  // empty. A text that stays as it was changes nothing.
  void CommitFieldText(CTavikObj& field, const std::string& typed);
  // ALIGN_LEFT, ALIGN_CENTER or ALIGN_RIGHT; false for any other value.
  bool SetFieldAlign(CTavikObj& field, int32_t align);
  // The members of the character format named by `mask` (the style's effect
  // bits, face and character set); false when they cannot be taken (an
  // empty face name). A new style marks the stack modified, a font only the label.
  bool SetFieldCharFormat(CTavikObj& field, const CHARFORMAT& cf, uint32_t mask);
  void SetFieldColor(CTavikObj& field, uint32_t colorref);
  void SetFieldHeight(CTavikObj& field, int32_t height);
  void SetFieldWidth(CTavikObj& field, int32_t width);
  void SetFontSize(CTavikObj& field, int32_t size);
  // A field moved or resized with its frame: an automatic font scales with the box.
  void DragField(CTavikObj& field, const CRect& rect);
  // The box an automatic field's text asks for.
  void FitField(CTavikObj& field, const CRect& rect);
  void SetFieldAuto(CTavikObj& field, bool automatic);
  // A symbol typed or dragged to a new size; an automatic symbol keeps its
  // picture's proportions, the side named leads.
  void SetSymbolHeight(COLEObj& symbol, int32_t height);
  void SetSymbolWidth(COLEObj& symbol, int32_t width);
  void DragSymbol(COLEObj& symbol, const CRect& rect, bool heightChanged);
  void SetSymbolAuto(COLEObj& symbol, bool automatic);
  // A symbol field of the current label shows `name` instead, with the
  // fallbacks; false when even "kein Symbol" has no picture and the field
  // was removed.
  bool ChangeSymbol(COLEObj& symbol, const std::string& name);
  // "Lokal ändern": the field gets its own symbol `name` with a copy of its
  // picture in `file` (in the symbol folder); false when the copy failed.
  bool MakeSymbolLocal(COLEObj& symbol, const std::string& name, const std::string& file);
  // "Anzahl"; `commit` (Enter) marks the label and the stack changed.
  void SetAnzahl(int32_t count, bool commit);

  // The paper format and layout the stack is shown and printed with
  // (references into the application's model); null before anything is bound.
  CPapierFormat* PapierFormat() const { return m_pPapierFormat; }
  CLayout* Layout() const { return m_pLayout; }
  // Binds the stack to `format` and `layout` (either may be null: such a
  // stack is neither shown nor printed); the labels stay as they are.
  void Bind(CPapierFormat* format, CLayout* layout);
  // The template of the open stack changed ("Vorlage auswählen"): the stack
  // and the next new stack use `layout`.
  void SetLayout(CLayout* layout);
  // The editors changed the paper format, the layouts or the settings the
  // stack is shown with.
  void ModelChanged();
  // A stack without a paper format (the configuration was empty) takes the
  // first format and its first template, with a new label.
  void BindFirstFormat();
  // The model is about to be freed ("Standard wiederherstellen"): the stack
  // lets go of its labels, paper format and layout.
  void ForgetModel();

  // ---- Undo and redo ("Rückgängig", "Wiederholen"): every change of the
  // stack's labels is a step. A new or opened stack starts without steps;
  // saving keeps them, and stepping back to what was saved leaves the stack
  // unmodified again.
  QUndoStack& UndoStack() { return m_Undo; }
  // What the user is typing is committed first, as a step of its own.
  void Undo();
  void Redo();

  // Asks whoever shows the stack to hand in what the user is typing into a
  // field (through CommitFieldText) before the stack is read or left.
  void CommitPendingEdits();

  // The labels of the stack, in order; changed only through the operations above.
  const CEtikettenListe& Labels() const { return m_Etiketten; }
  POSITION NoPosition() { return m_Etiketten.end(); }
  // Label number `number` (from 1); NoPosition() when there is none.
  POSITION LabelAt(int32_t number);
  CEtikette* CurrentLabel() { return m_posAktuell == m_Etiketten.end() ? nullptr : *m_posAktuell; }
  POSITION CurrentPosition() const { return m_posAktuell; }
  // The number of the current label, from 1; 0 for none.
  int32_t CurrentNumber() const { return m_nAktuell; }
  // The label size of the paper format in 0.1 mm; (1000, 999) without one.
  CSize LabelSize() const;

  // The platform document's state: file, title, modified flag.
  const QString& PathName() const { return m_strPathName; }
  const QString& Title() const { return m_strTitle; }
  void SetPathName(const QString& path);
  bool IsModified() const { return m_bModified; }
  void SetModifiedFlag(bool modified = true);


 signals:
  // Hand in what the user is typing (see CommitPendingEdits).
  void pendingEditsWanted();
  // A text or price field of `label` changed.
  void fieldChanged(CEtikette* label, CTavikObj* field, FieldChanges what);
  // A symbol field of `label` changed.
  void symbolChanged(CEtikette* label, COLEObj* symbol, FieldChanges what);
  // A label's own properties changed: its copies or its changed mark.
  void labelChanged(CEtikette* label);
  // Another label is current (either may be null); both are still alive.
  void currentLabelChanged(CEtikette* previous, CEtikette* current);
  // Labels number `first` to first + count - 1 (from 1) came into the stack
  // or left it.
  void labelsInserted(int first, int count);
  void labelsRemoved(int first, int count);
  // A new, opened, filled or imported stack: every label, the current one,
  // the title and the binding are new.
  void stackReplaced();
  // The paper format or layout of the stack, or what they look like, changed.
  void bindingChanged();
  void modifiedChanged(bool modified);
  // "Änderungen übernehmen" was switched.
  void uebernehmenChanged(bool on);

 private:
  friend class CStackCommand;
  friend class CLabelCommand;
  friend class CLabelMoveCommand;
  friend class CStackReplaceCommand;
  friend class CUebernehmenCommand;

  void AskKeepUebernehmen();
  // A copy of `label` as it is now, for a step of the undo stack; null without a label.
  std::unique_ptr<CEtikette> Snapshot(CEtikette* label);
  // Records the change of `label` since `before` (its snapshot) as the step
  // `text`; `merge` and `field` (its place in its list) let it merge with the
  // step before.
  void RecordLabel(const QString& text, CEtikette* label, std::unique_ptr<CEtikette> before, int merge = -1,
                   int field = -1);
  // The stack so far, for the step of a command that replaces it; the
  // document keeps its binding and is left untitled and empty.
  std::unique_ptr<CStackState> SetStackAside();
  // The document's stack and `other` change places (without telling anyone).
  void SwapStack(CStackState& other);
  // Undo and redo of a replaced stack: `other` comes back, and is told.
  void ExchangeStack(CStackState& other);
  // The new stack is there: the step `text` keeps `before`.
  void ReplaceStack(const QString& text, std::unique_ptr<CStackState> before);
  // Undo and redo of "Änderungen übernehmen".
  void ExchangeUebernehmen(bool& on, std::unique_ptr<CEtikette>& muster);
  // Undo and redo of a label step: `label` takes the fields and count of
  // `state` (the label itself stays, its fields are new) and is shown.
  void RestoreLabel(CEtikette& label, CEtikette& state);
  // Puts `label` into the stack as label number `number` (from 1) and makes it current.
  void PutLabelAt(int32_t number, CEtikette* label);
  // Takes label number `number` out of the stack; null when there is none.
  std::unique_ptr<CEtikette> TakeLabelAt(int32_t number);
  // The same for the label at `pos`. When it was current, the next label
  // (else the one before) becomes current.
  std::unique_ptr<CEtikette> TakeLabel(POSITION pos);
  // The snapshot of the current label that "Änderungen übernehmen" gives the
  // next stack.
  std::unique_ptr<CEtikette> Muster();
  // Builds a label's fields from the layout.
  void BuildFromLayout(CEtikette& label);
  // A new label, not yet in the stack: a copy of `source` with empty texts,
  // or the layout's fields.
  std::unique_ptr<CEtikette> NewLabel(CEtikette* source);
  // Inserts a label after `after` (at the tail for end()) and makes it current.
  void InsertLabel(POSITION after, CEtikette* label);
  // The stack has no file yet.
  void MakeUntitled();
  // An untitled, unmodified stack on the next stack's paper format and
  // template, with one new label.
  void StartNewStack();
  // Without a paper format the first of the application's, and without a
  // layout the first template's; both become the next stack's too.
  void BindFallback();
  // Binds a loaded stack to a paper format and layout, with the fallbacks;
  // false (and nothing changed) when there is nothing to bind to.
  bool BindModel(const CStackBinding& binding);
  // Reads a stack file into `stack` and binds it to the model; false when
  // there is nothing to bind to. Throws CArchiveException.
  bool ReadStack(CArchive& ar, CStackContent& stack);
  // Takes over the labels read and makes the stored one current.
  void FinishLoad(CStackContent& stack);
  // "Das Symbol wird entfernt.": a symbol field without any picture goes.
  static void InformSymbolRemoved();
  // An old label of the 1:1 import rebuilt as a label of this stack; its
  // text fields move over from the old label.
  std::unique_ptr<CEtikette> ConvertOldLabel(CEtikette& old);
  // The filter import: `old` fills the fields of `label` that the map names.
  void FillFromOldLabel(CEtikette& label, const CEtikette& old, const CFilterMap& filter);
  // Sets the current position and number without telling anyone (while a
  // stack is being replaced).
  void MakeCurrent(POSITION pos, int32_t number);
  void MakeCurrent(POSITION pos);
  // Makes the label at `pos`, number `number`, current and tells it.
  void Show(POSITION pos, int32_t number);
  // The label is marked changed; `modified` marks the stack as well.
  void LabelChanged(CEtikette* label, bool modified);
  // What "Änderungen übernehmen" gives a new label: the current label, else
  // the snapshot; null (and the switch off) when there is nothing.
  CEtikette* AktuellesMuster();
  void SwitchUebernehmen(bool on);
  // The label a field belongs to (the current label, as a rule).
  CEtikette* LabelOf(const CTavikObj& field);
  CEtikette* LabelOf(const COLEObj& symbol);
  void FieldChanged(CTavikObj& field, FieldChanges what);
  void SymbolChanged(COLEObj& symbol, FieldChanges what);
  // Locks `path` for this document when it is guarded; when another program
  // holds it, asks whether to open it read-only. False when the user says no.
  bool LockStack(const QString& path, std::shared_ptr<CStackLock>& lock, bool& readOnly);
  // Before a save to `path`: the lock of a new file (refused when another
  // program holds it) and the question when the file read has changed since.
  bool PrepareSave(const QString& path, std::shared_ptr<CStackLock>& lock);
  // After an open or a save: the file's lock, its stamp, no recovery copy
  // of the stack before.
  void Guard(std::shared_ptr<CStackLock> lock, bool readOnly, const std::optional<CFileStamp>& stamp);
  // Reads the recovery copy into the stack; false when it cannot be read.
  bool Restore(CRecoveryCopy& copy);
  // The stack file written safely; `bound` tells a missing template (already
  // reported) from a failed write.
  SaveResult WriteStack(const QString& path, bool& bound, QString& why);

  CTavikSorviaApp& m_App;
  CEtikettenListe m_Etiketten;  // owned
  POSITION m_posAktuell = m_Etiketten.end();
  int32_t m_nAktuell = 0;  // number of the current label, from 1; 0 for none
  CPapierFormat* m_pPapierFormat = nullptr;
  CLayout* m_pLayout = nullptr;
  QString m_strRecoveryFolder;  // empty: the document is not guarded
  std::shared_ptr<CStackLock> m_pLock;
  std::unique_ptr<CRecovery> m_pRecovery;
  std::optional<CFileStamp> m_stamp;  // of the file read or saved last
  bool m_bReadOnly = false;
  QString m_strPathName;
  QString m_strTitle = QStringLiteral("Unbenannt");
  bool m_bModified = false;
  QUndoStack m_Undo;
  bool m_bUndoStep = false;  // an undo or redo is under way
};

Q_DECLARE_OPERATORS_FOR_FLAGS(CTavikSorviaDoc::FieldChanges)

}  // namespace label
