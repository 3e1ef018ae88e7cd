/*
 * Turns QUndoStack's undo()/redo() into the Undo()/Redo() of each step. The first redo(), which
 * QUndoStack::push makes right after the document's own change, is skipped. The m_bKept flags
 * decide who owns a label: the document, the clipboard g_Ablage, or the step, which deletes it in
 * its destructor. Replace and Übernehmen steps exchange state, so one call serves both undo and
 * redo.
 */
#include "StackCommands.h"

#include <algorithm>

#include "Etikette.h"
#include "TavikSorvia.h"
#include "TavikSorviaDoc.h"

namespace label {

CStackCommand::CStackCommand(CTavikSorviaDoc& doc, const QString& text, QUndoCommand* parent)
    : QUndoCommand(text, parent), m_Doc(doc) {}

void CStackCommand::undo() {
  Undo();
  m_Doc.m_bUndoStep = true;
}

void CStackCommand::redo() {
  // Skipped only once; every later redo really applies the step.
  if (m_bDone) {
    m_bDone = false;
    return;
  }
  Redo();
  m_Doc.m_bUndoStep = true;
}

CStackState::~CStackState() {
  for (CEtikette* label : labels) delete label;
}

CLabelCommand::CLabelCommand(CTavikSorviaDoc& doc, const QString& text, CEtikette& label,
                             std::unique_ptr<CEtikette> before, std::unique_ptr<CEtikette> after, Merge merge,
                             int field)
    : CStackCommand(doc, text),
      m_Label(label),
      m_pBefore(std::move(before)),
      m_pAfter(std::move(after)),
      m_Merge(merge),
      m_nField(field) {}

CLabelCommand::~CLabelCommand() = default;

bool CLabelCommand::mergeWith(const QUndoCommand* other) {
  // Only label steps merge (the same id means the same kind).
  const auto* next = static_cast<const CLabelCommand*>(other);
  // Qt calls this only for steps with the same id other than -1, so NoMerge steps never merge.
  // Merging also needs the same label and the same field place.
  if (&next->m_Label != &m_Label || next->m_nField != m_nField) return false;
  // The undo stack deletes `other` after a merge: its state after is this step's now.
  m_pAfter = std::move(const_cast<CLabelCommand*>(next)->m_pAfter);
  return true;
}

void CLabelCommand::Undo() { m_Doc.RestoreLabel(m_Label, *m_pBefore); }

void CLabelCommand::Redo() { m_Doc.RestoreLabel(m_Label, *m_pAfter); }

// A removed label that goes nowhere is already out of the stack when the step is recorded, so the
// step owns it from the start.
CLabelMoveCommand::CLabelMoveCommand(CTavikSorviaDoc& doc, const QString& text, CEtikette* label, int32_t number,
                                     Direction direction, Other other, QUndoCommand* parent)
    : CStackCommand(doc, text, parent),
      m_pLabel(label),
      m_nNumber(number),
      m_Direction(direction),
      m_Other(other),
      m_bKept(direction == Removed && other == Kept) {}

CLabelMoveCommand::~CLabelMoveCommand() {
  if (m_bKept) delete m_pLabel;
}

void CLabelMoveCommand::Undo() {
  if (m_Direction == Inserted)
    Out();
  else
    In();
}

void CLabelMoveCommand::Redo() {
  if (m_Direction == Inserted)
    In();
  else
    Out();
}

void CLabelMoveCommand::In() {
  // The label goes back to the document, so the destructor no longer deletes it.
  if (m_Other == Kept) {
    m_bKept = false;
  } else {
    auto& ablage = m_Doc.App().g_Ablage;
    const auto it = std::find_if(ablage.begin(), ablage.end(), [this](const auto& l) { return l.get() == m_pLabel; });
    // Steps go back and forth in order: the label is where the step left it.
    if (it == ablage.end()) return;
    // Released before erase so that the clipboard's unique_ptr does not delete the label that goes
    // into the stack.
    it->release();
    ablage.erase(it);
  }
  m_Doc.PutLabelAt(m_nNumber, m_pLabel);
}

void CLabelMoveCommand::Out() {
  std::unique_ptr<CEtikette> label = m_Doc.TakeLabelAt(m_nNumber);
  // Nothing at that place means no change, and m_pLabel stays as it was.
  if (!label) return;
  m_pLabel = label.get();
  auto& ablage = m_Doc.App().g_Ablage;
  switch (m_Other) {
    case Kept:
      m_bKept = true;
      // The step now holds the only pointer and owns the label until In() puts it back.
      label.release();
      break;
    case AblageFront: ablage.insert(ablage.begin(), std::move(label)); break;
    case AblageBack: ablage.push_back(std::move(label)); break;
  }
}

CStackReplaceCommand::CStackReplaceCommand(CTavikSorviaDoc& doc, const QString& text,
                                           std::unique_ptr<CStackState> before)
    : CStackCommand(doc, text), m_pOther(std::move(before)) {}

CStackReplaceCommand::~CStackReplaceCommand() = default;

// ExchangeStack swaps, so m_pOther always holds the state that is not shown.
void CStackReplaceCommand::Undo() { m_Doc.ExchangeStack(*m_pOther); }

void CStackReplaceCommand::Redo() { m_Doc.ExchangeStack(*m_pOther); }

CAblageCopyCommand::CAblageCopyCommand(CTavikSorviaDoc& doc, const QString& text, CEtikette* copy)
    : CStackCommand(doc, text), m_pCopy(copy) {}

CAblageCopyCommand::~CAblageCopyCommand() {
  if (m_bKept) delete m_pCopy;
}

void CAblageCopyCommand::Undo() {
  auto& ablage = m_Doc.App().g_Ablage;
  const auto it = std::find_if(ablage.begin(), ablage.end(), [this](const auto& l) { return l.get() == m_pCopy; });
  // If the copy is not found, the clipboard keeps ownership and m_bKept stays false.
  if (it == ablage.end()) return;
  it->release();
  ablage.erase(it);
  m_bKept = true;
}

void CAblageCopyCommand::Redo() {
  // Only re-adds the copy that an earlier Undo() took out.
  if (!m_bKept) return;
  m_Doc.App().g_Ablage.emplace_back(m_pCopy);
  m_bKept = false;
}

CUebernehmenCommand::CUebernehmenCommand(CTavikSorviaDoc& doc, const QString& text, bool on,
                                         std::unique_ptr<CEtikette> muster)
    : CStackCommand(doc, text), m_bOn(on), m_pMuster(std::move(muster)) {}

CUebernehmenCommand::~CUebernehmenCommand() = default;

void CUebernehmenCommand::Undo() { m_Doc.ExchangeUebernehmen(m_bOn, m_pMuster); }

void CUebernehmenCommand::Redo() { m_Doc.ExchangeUebernehmen(m_bOn, m_pMuster); }

}  // namespace label
