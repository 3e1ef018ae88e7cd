#pragma once
// What the stack document needs from its view. The document runs without a
// view (tests, tools); the program's view implements this.

#include <QString>

namespace label {

class CEtikette;

class CStackView {
 public:
  virtual ~CStackView() = default;
  // Creates, shows and lays out the edit controls of the label's text and
  // price fields (each field's m_pEdit).
  virtual void LayoutControls(CEtikette& label) = 0;
  // Redraws the view.
  virtual void UpdateView() = 0;
  // Asks where to save an untitled stack; empty when the user cancels.
  virtual QString PromptSavePath(const QString& title) = 0;
};

}  // namespace label
