#pragma once
// The run-time edit control of a text or price field, as the model sees it.
// The view implements it with a rich-text edit widget; the model reads the
// text, the character format and the alignment back from it and deletes it
// (which hides and destroys the control).

#include <string>

namespace label {

struct CHARFORMAT;

class CFieldEdit {
 public:
  virtual ~CFieldEdit() = default;
  // Paragraph alignment in the platform's values: 1 left, 2 right, 3 centre.
  virtual unsigned ParagraphAlignment() const = 0;
  // The text as Windows-1252 bytes.
  virtual std::string Text() const = 0;
  virtual CHARFORMAT CharFormat() const = 0;
};

}  // namespace label
