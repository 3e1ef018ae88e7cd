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
  if (m_bDone) {
    m_bDone = false;
    return;
  }
  Redo();
  m_Doc.m_bUndoStep = true;
}

CLabelCommand::CLabelCommand(CTavikSorviaDoc& doc, const QString& text, CEtikette& label,
                             std::unique_ptr<CEtikette> before, std::unique_ptr<CEtikette> after)
    : CStackCommand(doc, text), m_Label(label), m_pBefore(std::move(before)), m_pAfter(std::move(after)) {}

CLabelCommand::~CLabelCommand() = default;

void CLabelCommand::Undo() { m_Doc.RestoreLabel(m_Label, *m_pBefore); }

void CLabelCommand::Redo() { m_Doc.RestoreLabel(m_Label, *m_pAfter); }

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
  if (m_Other == Kept) {
    m_bKept = false;
  } else {
    auto& ablage = m_Doc.App().g_Ablage;
    const auto it = std::find_if(ablage.begin(), ablage.end(), [this](const auto& l) { return l.get() == m_pLabel; });
    // Steps go back and forth in order: the label is where the step left it.
    if (it == ablage.end()) return;
    it->release();
    ablage.erase(it);
  }
  m_Doc.PutLabelAt(m_nNumber, m_pLabel);
}

void CLabelMoveCommand::Out() {
  std::unique_ptr<CEtikette> label = m_Doc.TakeLabelAt(m_nNumber);
  if (!label) return;
  m_pLabel = label.get();
  auto& ablage = m_Doc.App().g_Ablage;
  switch (m_Other) {
    case Kept:
      m_bKept = true;
      label.release();
      break;
    case AblageFront: ablage.insert(ablage.begin(), std::move(label)); break;
    case AblageBack: ablage.push_back(std::move(label)); break;
  }
}

}  // namespace label
