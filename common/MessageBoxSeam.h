#pragma once
// The programs' message seam: a modal QMessageBox with German buttons.

#include "MessageSeam.h"

namespace messages {

class MessageBoxSeam : public MessageSeam {
 public:
  Answer show(const QString& text, Buttons buttons, Icon icon) override;
  Answer showCaptioned(const QString& caption, const QString& text, Buttons buttons, Icon icon) override;
};

}  // namespace messages
