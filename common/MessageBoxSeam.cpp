/*
 * Shows each message in a modal QMessageBox over the active window, captioned with the
 * application's display name unless a caption is given. The requested buttons are added by role
 * with German captions. After the box closes, the clicked button is matched by pointer against
 * those kept, and that match becomes the Answer.
 */
#include "MessageBoxSeam.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace messages {
namespace {

QMessageBox::Icon boxIcon(Icon icon) {
  switch (icon) {
    case Icon::Information: return QMessageBox::Information;
    case Icon::Warning: return QMessageBox::Warning;
    case Icon::Question: return QMessageBox::Question;
    case Icon::Critical: return QMessageBox::Critical;
  }
  // Reached only for a value outside the enum's four cases.
  return QMessageBox::NoIcon;
}

}  // namespace

Answer MessageBoxSeam::show(const QString& text, Buttons buttons, Icon icon) {
  return showCaptioned(QApplication::applicationDisplayName(), text, buttons, icon);
}

Answer MessageBoxSeam::showCaptioned(const QString& caption, const QString& text, Buttons buttons, Icon icon) {
  QMessageBox box(boxIcon(icon), caption, text, QMessageBox::NoButton, QApplication::activeWindow());
  // Button captions are set here so that the box is German without Qt's translations.
  auto add = [&box](const char* caption, QMessageBox::ButtonRole role) {
    return box.addButton(QString::fromUtf8(caption), role);
  };
  QPushButton* ok = nullptr;
  QPushButton* yes = nullptr;
  QPushButton* no = nullptr;
  QPushButton* cancel = nullptr;
  switch (buttons) {
    case Buttons::Ok: ok = add("OK", QMessageBox::AcceptRole); break;
    case Buttons::OkCancel:
      ok = add("OK", QMessageBox::AcceptRole);
      cancel = add("Abbrechen", QMessageBox::RejectRole);
      break;
    case Buttons::YesNo:
      yes = add("&Ja", QMessageBox::YesRole);
      no = add("&Nein", QMessageBox::NoRole);
      break;
    case Buttons::YesNoCancel:
      yes = add("&Ja", QMessageBox::YesRole);
      no = add("&Nein", QMessageBox::NoRole);
      cancel = add("Abbrechen", QMessageBox::RejectRole);
      break;
  }
  // Only the OK-only and OK-Cancel sets have an OK button; the Yes-No sets fall back to Yes.
  box.setDefaultButton(ok ? ok : yes);
  // Escape chooses Cancel where it is offered and No otherwise; an OK-only box gets no escape
  // button set here.
  if (cancel) box.setEscapeButton(cancel);
  else if (no) box.setEscapeButton(no);
  box.exec();

  const auto* clicked = box.clickedButton();
  if (clicked == ok) return Answer::Ok;
  if (clicked == yes) return Answer::Yes;
  if (clicked == no) return Answer::No;
  // No kept button matched, as when the box is closed without a click: an OK-only box still
  // answers Ok, any other box gets Cancel where offered, else No.
  if (buttons == Buttons::Ok) return Answer::Ok;
  return cancel ? Answer::Cancel : Answer::No;
}

}  // namespace messages
