#include "WidgetTest.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QPixmap>
#include <QTimer>
#include <QtTest/QTest>

namespace widgettest {

bool grabToPng(QWidget* widget, const QString& path) {
  widget->show();
  if (!QTest::qWaitForWindowExposed(widget)) return false;
  QApplication::processEvents();
  return widget->grab().save(path, "PNG");
}

void onNextModal(std::function<void(QDialog*)> handle) {
  // Polls, because the dialog appears only inside the blocking call.
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, handle] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    handle(dialog);
  });
  timer->start();
}

bool clickButton(QWidget* dialog, const QString& caption) {
  for (auto* button : dialog->findChildren<QAbstractButton*>()) {
    if (button->text().remove('&') == QString(caption).remove('&')) {
      button->click();
      return true;
    }
  }
  return false;
}

}  // namespace widgettest
