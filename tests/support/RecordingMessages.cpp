/*
 * Records each message shown through the message seam and answers questions from a queue of
 * scripted answers, taking the seam's place while it lives. The constructor installs it and keeps
 * the seam it replaced; the destructor puts that seam back and fails the test if any scripted
 * answer is left over. show passes an empty caption to showCaptioned, so every message is recorded
 * in one place.
 */
#include "RecordingMessages.h"

#include <QStringList>
#include <gtest/gtest.h>

RecordingMessages::RecordingMessages() : previous_(messages::install(this)) {}

RecordingMessages::~RecordingMessages() {
  messages::install(previous_);
  EXPECT_TRUE(answers_.empty()) << answers_.size() << " scripted answers were not used";
}

void RecordingMessages::script(std::initializer_list<messages::Answer> answers) {
  answers_.insert(answers_.end(), answers);
}

messages::Answer RecordingMessages::show(const QString& text, messages::Buttons buttons,
                                         messages::Icon icon) {
  return showCaptioned({}, text, buttons, icon);
}

messages::Answer RecordingMessages::showCaptioned(const QString& caption, const QString& text,
                                                  messages::Buttons buttons, messages::Icon icon) {
  shown_.push_back({text, buttons, icon, caption});
  // A message with only an Ok button asks nothing, so it is recorded but uses up no scripted
  // answer.
  if (buttons == messages::Buttons::Ok) return messages::Answer::Ok;
  if (answers_.empty()) {
    ADD_FAILURE() << "unscripted question: " << text.toStdString();
    // No scripted answer is left: the test fails, and the caller gets No for a yes/no question and
    // Cancel for anything else.
    return buttons == messages::Buttons::YesNo ? messages::Answer::No : messages::Answer::Cancel;
  }
  const messages::Answer answer = answers_.front();
  answers_.pop_front();
  return answer;
}

QStringList RecordingMessages::texts() const {
  QStringList out;
  for (const auto& s : shown_) out << s.text;
  return out;
}
