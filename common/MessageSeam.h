#pragma once
// The one way the programs talk to the user in a modal box.
//
// The programs install a seam that shows a German message box; tests install
// a recorder that keeps every text and answers questions from a script;
// command-line tools keep the default, which writes to standard error.

#include <QString>
#include <QStringList>
#include <vector>

namespace messages {

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Icon { Information, Warning, Question, Critical };
enum class Answer { Ok, Cancel, Yes, No };

class MessageSeam {
 public:
  virtual ~MessageSeam() = default;
  virtual Answer show(const QString& text, Buttons buttons, Icon icon) = 0;
  // The same in a box with a caption of its own instead of the program's
  // name; a seam that shows no captions shows the text alone.
  virtual Answer showCaptioned(const QString& caption, const QString& text, Buttons buttons, Icon icon) {
    static_cast<void>(caption);
    return show(text, buttons, icon);
  }
};

// Installs a seam (nullptr restores the default) and returns the previous one.
MessageSeam* install(MessageSeam* seam);

// Shows a text with OK.
void inform(const QString& text, Icon icon = Icon::Warning);
// Shows a text with OK under a caption of its own (a window's title).
void informCaptioned(const QString& caption, const QString& text, Icon icon = Icon::Warning);

// Asks a question; the answer is one of the buttons offered.
Answer ask(const QString& text, Buttons buttons = Buttons::YesNo, Icon icon = Icon::Question);

// Gathers the messages of one long step (a stack with a hundred labels that
// name the same missing symbol) while it lives, and shows them when it ends:
// a message that came before is shown once, and messages that differ in one
// line after the first only are shown as one that lists that line's texts
// ("Das Symbol\nBio, Apfel\nist nicht definiert, ...").
// A question shows what was gathered first, then goes to the user at once.
class Batch : public MessageSeam {
 public:
  Batch();
  ~Batch() override;
  Batch(const Batch&) = delete;
  Batch& operator=(const Batch&) = delete;

  Answer show(const QString& text, Buttons buttons, Icon icon) override;

 private:
  struct Pending {
    QStringList lines;
    Icon icon;
    int varying = -1;       // the line that differs between the merged messages
    QStringList values;     // that line's texts, each once
  };
  bool Merge(Pending& into, const QStringList& lines, Icon icon);
  void Flush();

  MessageSeam* m_pPrevious;
  std::vector<Pending> m_Pending;
};

// The default seam: the text on standard error; a question gets its cautious
// answer (No, or Cancel where Cancel is offered).
class StderrSeam : public MessageSeam {
 public:
  Answer show(const QString& text, Buttons buttons, Icon icon) override;
};

}  // namespace messages
