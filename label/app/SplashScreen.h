#pragma once
// The start-up picture with "Version 2.5". It closes when its 2.5 seconds are
// over or at the first key or mouse button pressed anywhere in the program,
// and then has the main window repainted. It only hides then: a message box
// shown during start-up may have it as its parent.

#include <QDialog>
#include <QPointer>

namespace label {

class CSplashScreen : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kShowMs = 2500;

  explicit CSplashScreen(QWidget* parent = nullptr);
  ~CSplashScreen() override;

  // The window repainted when the splash closes.
  void setMainWindow(QWidget* window) { m_pMainWindow = window; }
  // Shows, paints and starts the timer.
  void start();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void finish();

  QPointer<QWidget> m_pMainWindow;
};

// The about box: the product picture, "Version 2.5", the licences of the
// program and of its libraries, and OK.
void showAboutBox(QWidget* parent);

}  // namespace label
