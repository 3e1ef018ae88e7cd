#include "SplashScreen.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "Artwork.h"

namespace label {

namespace {

void addPictureAndVersion(QDialog* dialog, QVBoxLayout* layout) {
  auto* picture = new QLabel(dialog);
  picture->setPixmap(productPicture());
  layout->addWidget(picture, 0, Qt::AlignCenter);
  layout->addWidget(new QLabel(QStringLiteral("Version 2.5"), dialog), 0, Qt::AlignCenter);
}

}  // namespace

CSplashScreen::CSplashScreen(QWidget* parent) : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
  addPictureAndVersion(this, new QVBoxLayout(this));
}

CSplashScreen::~CSplashScreen() { qApp->removeEventFilter(this); }

void CSplashScreen::start() {
  show();
  repaint();
  QTimer::singleShot(kShowMs, this, &CSplashScreen::finish);
  qApp->installEventFilter(this);
}

bool CSplashScreen::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::NonClientAreaMouseButtonPress: {
      // Any key or the left, right or middle button closes the splash.
      if (event->type() != QEvent::KeyPress) {
        const auto button = static_cast<QMouseEvent*>(event)->button();
        if (button != Qt::LeftButton && button != Qt::RightButton && button != Qt::MiddleButton) break;
      }
      QTimer::singleShot(0, this, &CSplashScreen::finish);
      break;
    }
    default: break;
  }
  return QDialog::eventFilter(watched, event);
}

void CSplashScreen::finish() {
  qApp->removeEventFilter(this);
  close();
  if (m_pMainWindow) m_pMainWindow->update();
}

void showAboutBox(QWidget* parent) {
  QDialog box(parent);
  box.setWindowTitle(QString::fromUtf8("Info über Tavik Sorvia"));
  auto* layout = new QVBoxLayout(&box);
  addPictureAndVersion(&box, layout);
  auto* buttons = new QDialogButtonBox(&box);
  QObject::connect(buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole), &QPushButton::clicked, &box,
                   &QDialog::accept);
  layout->addWidget(buttons);
  box.exec();
}

}  // namespace label
