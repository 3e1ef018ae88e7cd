#pragma once
// An up-down control bound to a buddy edit: it writes its value into the
// edit as a plain number and also steps on the arrow keys in the edit.

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace label {

class CSpinButton : public QWidget {
  Q_OBJECT
 public:
  CSpinButton(QLineEdit* buddy, QWidget* parent = nullptr);

  void setRange(int lower, int upper);
  int minimum() const { return m_nLower; }
  int maximum() const { return m_nUpper; }
  int value() const { return m_nPos; }
  // Sets the position without touching the buddy (used while a bar is refilled
  // after the buddy got its formatted text).
  void setValue(int value);
  QLineEdit* buddy() const { return m_pBuddy; }
  // Names the control and its arrows after the edit's caption, for screen
  // readers: "Feldhöhe auf/ab", "Feldhöhe auf" and "Feldhöhe ab".
  void SetCaption(const QString& caption);

  // Steps by delta within the range and writes the new value into the buddy.
  void step(int delta);

 signals:
  // The buddy holds a new value from an arrow: it applies at once.
  void stepped();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLineEdit* m_pBuddy;
  QToolButton* m_pAuf;
  QToolButton* m_pAb;
  int m_nLower = 0;
  int m_nUpper = 100;
  int m_nPos = 0;
};

}  // namespace label
