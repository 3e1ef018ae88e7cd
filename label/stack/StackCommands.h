#pragma once
// The steps of the stack's undo stack. Each step is recorded after the
// document has made its change, so its first redo does nothing; undo and
// redo go back and forth from there. A step changing a label keeps two
// copies of that one label; a step moving labels keeps the labels
// themselves, never copies, so that a step's memory does not grow with the
// stack.

#include <QString>
#include <QUndoCommand>
#include <memory>

namespace label {

class CEtikette;
class CTavikSorviaDoc;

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
// after.
class CLabelCommand : public CStackCommand {
 public:
  CLabelCommand(CTavikSorviaDoc& doc, const QString& text, CEtikette& label, std::unique_ptr<CEtikette> before,
                std::unique_ptr<CEtikette> after);
  ~CLabelCommand() override;

 private:
  void Undo() override;
  void Redo() override;
  CEtikette& m_Label;
  std::unique_ptr<CEtikette> m_pBefore;
  std::unique_ptr<CEtikette> m_pAfter;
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
