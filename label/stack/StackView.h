#pragma once
// How the stack document tells its view what happened, and what it asks of
// it. The document runs without a view (tools, tests); the program's view
// implements this.

#include <QString>

namespace label {

class CEtikette;

class CStackView {
 public:
  virtual ~CStackView() = default;
  // The current label is about to be left, replaced or removed: the view
  // lets go of every reference into its fields (selection, trackers).
  virtual void LabelLeaving() = 0;
  // Creates, shows and lays out the edit controls of the label's text and
  // price fields (each field's m_pEdit).
  virtual void LayoutControls(CEtikette& label) = 0;
  // The stack, its current label or a field of it changed: show it anew.
  virtual void UpdateView() = 0;
  // The stack became modified, or saved or replaced.
  virtual void ModifiedChanged(bool modified) = 0;
  // Asks where to save an untitled stack; empty when the user cancels.
  virtual QString PromptSavePath(const QString& title) = 0;
};

}  // namespace label
