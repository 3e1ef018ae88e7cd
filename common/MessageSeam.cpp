#include "MessageSeam.h"

#include <cstdio>

namespace messages {
namespace {

StderrSeam defaultSeam;
MessageSeam* current = &defaultSeam;

}  // namespace

MessageSeam* install(MessageSeam* seam) {
  MessageSeam* previous = current;
  current = seam ? seam : &defaultSeam;
  return previous == &defaultSeam ? nullptr : previous;
}

void inform(const QString& text, Icon icon) { current->show(text, Buttons::Ok, icon); }

Answer ask(const QString& text, Buttons buttons, Icon icon) {
  return current->show(text, buttons, icon);
}

Answer StderrSeam::show(const QString& text, Buttons buttons, Icon) {
  std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
  switch (buttons) {
    case Buttons::Ok: return Answer::Ok;
    case Buttons::YesNo: return Answer::No;
    case Buttons::OkCancel:
    case Buttons::YesNoCancel: return Answer::Cancel;
  }
  return Answer::Cancel;
}

}  // namespace messages
