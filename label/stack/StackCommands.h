#pragma once
// The steps of the stack's undo stack. Each step is recorded after the
// document has made its change, so its first redo does nothing; undo and
// redo go back and forth from there. A step changing a label keeps two
// copies of that one label; a step moving labels keeps the labels
// themselves, never copies, so that a step's memory does not grow with the
// stack; a step replacing the stack keeps the stack before, not a copy.

#include <QString>
#include <QUndoCommand>
#include <memory>
#include <optional>

#include "StackFile.h"
#include "StackLock.h"

namespace label {

class CLayout;
class CPapierFormat;
class CTavikSorviaDoc;

// A whole stack aside from the document: what a step replacing the stack
// ("Mit Datenbank Verbinden", "Alte Stapel importieren") gives back.
struct CStackState {
  CStackState() = default;
  CStackState(const CStackState&) = delete;
  CStackState& operator=(const CStackState&) = delete;
  ~CStackState();

  CEtikettenListe labels;  // owned
  int32_t current = 0;     // from 1; 0 for none
  QString path;
  QString title;
  // The binding, and the application's binding of the next new stack.
  CPapierFormat* format = nullptr;
  CLayout* layout = nullptr;
  CPapierFormat* nextFormat = nullptr;
  CLayout* nextLayout = nullptr;
  // The file's lock stays with its stack.
  std::shared_ptr<CStackLock> lock;
  bool readOnly = false;
  std::optional<CFileStamp> stamp;
};

class CStackCommand : public QUndoCommand {
 public:
  CStackCommand(CTavikSorviaDoc& doc, const QString& text, QUndoCommand* parent = nullptr);
  void undo() final;
  void redo() final;

 protected:
  virtual void Undo() = 0;
  virtual void Redo() = 0;
  CTavikSorviaDoc& m_Doc;

 private:
  bool m_bDone = true;  // the change was made before the step was recorded
};

// A label's fields or its count changed: it is put back as it was before or
// after. Steps of one kind (`merge`, else NoMerge) on the same field of the
// same label, one right after the other, are one step: a size stepped up
// five times goes back in one undo.
class CLabelCommand : public CStackCommand {
 public:
  enum Merge { NoMerge = -1, FieldSize = 1, FontSize, SymbolSize, Anzahl };
  CLabelCommand(CTavikSorviaDoc& doc, const QString& text, CEtikette& label, std::unique_ptr<CEtikette> before,
                std::unique_ptr<CEtikette> after, Merge merge = NoMerge, int field = -1);
  ~CLabelCommand() override;
  int id() const override { return m_Merge; }
  bool mergeWith(const QUndoCommand* other) override;

 private:
  void Undo() override;
  void Redo() override;
  CEtikette& m_Label;
  std::unique_ptr<CEtikette> m_pBefore;
  std::unique_ptr<CEtikette> m_pAfter;
  Merge m_Merge;
  int m_nField;  // the field's place in its label's list; fields are rebuilt by undo, places stay
};

// The stack was replaced: undo and redo exchange it with the one kept.
class CStackReplaceCommand : public CStackCommand {
 public:
  CStackReplaceCommand(CTavikSorviaDoc& doc, const QString& text, std::unique_ptr<CStackState> before);
  ~CStackReplaceCommand() override;

 private:
  void Undo() override;
  void Redo() override;
  std::unique_ptr<CStackState> m_pOther;
};

// "Kopieren": a copy of a label went to the back of the label clipboard;
// the step keeps it while it is out of the clipboard.
class CAblageCopyCommand : public CStackCommand {
 public:
  CAblageCopyCommand(CTavikSorviaDoc& doc, const QString& text, CEtikette* copy);
  ~CAblageCopyCommand() override;

 private:
  void Undo() override;
  void Redo() override;
  CEtikette* m_pCopy;
  bool m_bKept = false;  // the step owns the copy
};

// "Änderungen übernehmen" was switched: undo and redo exchange the switch and
// its snapshot with the ones kept.
class CUebernehmenCommand : public CStackCommand {
 public:
  CUebernehmenCommand(CTavikSorviaDoc& doc, const QString& text, bool on, std::unique_ptr<CEtikette> muster);
  ~CUebernehmenCommand() override;

 private:
  void Undo() override;
  void Redo() override;
  bool m_bOn;
  std::unique_ptr<CEtikette> m_pMuster;
};

// A label came into the stack at place `number` (from 1) or left it. It
// came from, or went to, the label clipboard ("Ausschneiden", "Einfügen")
// or nowhere (a new label; a removed one): then the step keeps it while it
// is out of the stack.
class CLabelMoveCommand : public CStackCommand {
 public:
  enum Direction { Inserted, Removed };
  enum Other { Kept, AblageFront, AblageBack };
  CLabelMoveCommand(CTavikSorviaDoc& doc, const QString& text, CEtikette* label, int32_t number, Direction direction,
                    Other other, QUndoCommand* parent = nullptr);
  ~CLabelMoveCommand() override;

 private:
  void Undo() override;
  void Redo() override;
  void In();
  void Out();
  CEtikette* m_pLabel;
  int32_t m_nNumber;
  Direction m_Direction;
  Other m_Other;
  bool m_bKept = false;  // the step owns the label
};

}  // namespace label
