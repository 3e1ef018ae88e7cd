/*
 * Sends every inform and ask through one installed seam held at file level, with standard error as
 * the fallback. A Batch installs itself when built and restores the seam it replaced when
 * destroyed. While it lives it collects OK-only messages and merges near-duplicates. It shows them
 * through the replaced seam when it ends or when a question arrives.
 */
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
  // The default is reported as nullptr, so passing the result back to install restores the default
  // too.
  return previous == &defaultSeam ? nullptr : previous;
}

void inform(const QString& text, Icon icon) { current->show(text, Buttons::Ok, icon); }

void informCaptioned(const QString& caption, const QString& text, Icon icon) {
  current->showCaptioned(caption, text, Buttons::Ok, icon);
}

Answer ask(const QString& text, Buttons buttons, Icon icon) {
  return current->show(text, buttons, icon);
}

Batch::Batch() : m_pPrevious(install(this)) {}

// The previous seam must be back before Flush, since inform goes to whatever is current; otherwise
// the batch would only collect its own messages again.
Batch::~Batch() {
  install(m_pPrevious);
  Flush();
}

Answer Batch::show(const QString& text, Buttons buttons, Icon icon) {
  if (buttons == Buttons::Ok) {
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (Pending& pending : m_Pending) {
      if (Merge(pending, lines, icon)) return Answer::Ok;
    }
    m_Pending.push_back({lines, icon});
    return Answer::Ok;
  }
  install(m_pPrevious);
  Flush();
  const Answer answer = ask(text, buttons, icon);
  install(this);
  return answer;
}

bool Batch::Merge(Pending& into, const QStringList& lines, Icon icon) {
  if (icon != into.icon || lines.size() != into.lines.size()) return false;
  // The first line says what happened; only a later line (a name, a path)
  // may differ between messages that are shown as one.
  int differing = -1;
  for (int i = 0; i < lines.size(); ++i) {
    if (i == into.varying || lines[i] == into.lines[i]) continue;
    if (i == 0 || differing >= 0 || into.varying >= 0) return false;
    differing = i;
  }
  if (into.varying < 0 && differing >= 0) {
    into.varying = differing;
    into.values = {into.lines[differing]};
  }
  if (into.varying >= 0 && !into.values.contains(lines[into.varying])) into.values.append(lines[into.varying]);
  return true;
}

// Shows what was gathered through the seam that was installed before.
void Batch::Flush() {
  std::vector<Pending> pending;
  // Swapping empties the list before anything is shown.
  pending.swap(m_Pending);
  for (Pending& p : pending) {
    if (p.varying >= 0) p.lines[p.varying] = p.values.join(QStringLiteral(", "));
    inform(p.lines.join(QLatin1Char('\n')), p.icon);
  }
}

Answer StderrSeam::show(const QString& text, Buttons buttons, Icon) {
  std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
  switch (buttons) {
    case Buttons::Ok: return Answer::Ok;
    // A question asked on the terminal gets the cautious answer and never a Yes.
    case Buttons::YesNo: return Answer::No;
    case Buttons::OkCancel:
    case Buttons::YesNoCancel: return Answer::Cancel;
  }
  return Answer::Cancel;
}

}  // namespace messages
