#pragma once
// Test stand-in for the message seam: keeps every text shown and answers
// questions from a script. Installed for its lifetime.

#include <deque>
#include <vector>

#include "MessageSeam.h"

class RecordingMessages : public messages::MessageSeam {
 public:
  struct Shown {
    QString text;
    messages::Buttons buttons;
    messages::Icon icon;
    QString caption;  // empty: the program's name
  };

  RecordingMessages();
  ~RecordingMessages() override;
  RecordingMessages(const RecordingMessages&) = delete;
  RecordingMessages& operator=(const RecordingMessages&) = delete;

  // Answers for the next questions, in order. A question with no scripted
  // answer fails the test and gets the cautious answer.
  void script(std::initializer_list<messages::Answer> answers);

  messages::Answer show(const QString& text, messages::Buttons buttons, messages::Icon icon) override;
  messages::Answer showCaptioned(const QString& caption, const QString& text, messages::Buttons buttons,
                                 messages::Icon icon) override;

  // The texts shown so far, oldest first.
  QStringList texts() const;
  const std::vector<Shown>& shown() const { return shown_; }
  void clear() { shown_.clear(); }

 private:
  messages::MessageSeam* previous_;
  std::deque<messages::Answer> answers_;
  std::vector<Shown> shown_;
};
