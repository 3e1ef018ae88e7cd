/*
 * Helpers that drive real widgets: save a picture of one, handle a modal dialog from inside the
 * call that blocks on it, click a button by its caption, and read what accessibility reports. The
 * accessible lookups work on the interface that QAccessible gives for a widget and search its
 * children depth-first.
 */
#include "WidgetTest.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QPixmap>
#include <QTimer>
#include <QtTest/QTest>

namespace widgettest {

bool grabToPng(QWidget* widget, const QString& path) {
  widget->show();
  if (!QTest::qWaitForWindowExposed(widget)) return false;
  // Pending events, among them paint events, run here so that the picture shows the widget fully
  // drawn.
  QApplication::processEvents();
  return widget->grab().save(path, "PNG");
}

void onNextModal(std::function<void(QDialog*)> handle) {
  // Polls, because the dialog appears only inside the blocking call.
  auto* timer = new QTimer;
  timer->setInterval(10);
  // The timer has no parent and fires every 10 ms until a modal dialog is visible, since the
  // blocking call runs its own event loop in which these timeouts still fire.
  QObject::connect(timer, &QTimer::timeout, [timer, handle] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible()) return;
    // It is stopped before `handle` runs, so events processed inside `handle` cannot run it a
    // second time.
    timer->stop();
    timer->deleteLater();
    handle(dialog);
  });
  timer->start();
}

bool clickButton(QWidget* dialog, const QString& caption) {
  for (auto* button : dialog->findChildren<QAbstractButton*>()) {
    // '&' marks a mnemonic, so it is removed from both texts and "&Yes" matches "Yes"; the first
    // matching button is the one clicked.
    if (button->text().remove('&') == QString(caption).remove('&')) {
      button->click();
      return true;
    }
  }
  return false;
}

QString spokenName(QWidget* widget) {
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(widget);
  return a ? a->text(QAccessible::Name) : QString();
}

QString spokenValue(QWidget* widget) {
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(widget);
  return a ? a->text(QAccessible::Value) : QString();
}

namespace {

QAccessibleInterface* findNamed(QAccessibleInterface* a, const QString& name) {
  if (!a) return nullptr;
  // The node is checked before its children, so the first match in depth-first order wins.
  if (a->text(QAccessible::Name) == name) return a;
  for (int i = 0; i < a->childCount(); ++i)
    if (QAccessibleInterface* found = findNamed(a->child(i), name)) return found;
  return nullptr;
}

}  // namespace

QStringList labelsOf(QWidget* root, const QString& name) {
  QStringList labels;
  QAccessibleInterface* a = findNamed(QAccessible::queryAccessibleInterface(root), name);
  if (!a) return labels;
  // The first member of each pair is the object that does the labelling; its accessible name is
  // collected.
  for (const auto& [label, relation] : a->relations(QAccessible::Label)) labels << label->text(QAccessible::Name);
  return labels;
}

}  // namespace widgettest
