/*
 * Builds two stacked, auto-repeating arrow buttons and sends both of them, and the buddy edit's Up
 * and Down keys, into step. Step starts from the number typed in the edit, moves within the range,
 * writes the result back as text and emits stepped. setRange and setValue only clamp the position
 * and never write to the edit.
 */
#include "SpinButton.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "Units.h"

namespace label {

CSpinButton::CSpinButton(QLineEdit* buddy, QWidget* parent) : QWidget(parent), m_pBuddy(buddy) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // Each arrow is a fixed 16 x 11 button that takes no focus, so a click leaves the keyboard in
  // the buddy. A held button emits clicked again and again, and each one steps by delta.
  auto makeArrow = [this, layout](Qt::ArrowType arrow, int delta) {
    auto* button = new QToolButton(this);
    button->setAccessibleName(arrow == Qt::UpArrow ? QStringLiteral("Auf") : QStringLiteral("Ab"));
    button->setArrowType(arrow);
    button->setAutoRepeat(true);
    button->setFixedSize(16, 11);
    button->setFocusPolicy(Qt::NoFocus);
    connect(button, &QToolButton::clicked, this, [this, delta] { step(delta); });
    layout->addWidget(button);
    return button;
  };
  m_pAuf = makeArrow(Qt::UpArrow, 1);
  m_pAb = makeArrow(Qt::DownArrow, -1);
  m_pBuddy->installEventFilter(this);
}

void CSpinButton::SetCaption(const QString& caption) {
  setAccessibleName(caption + QStringLiteral(" auf/ab"));
  m_pAuf->setAccessibleName(caption + QStringLiteral(" auf"));
  m_pAb->setAccessibleName(caption + QStringLiteral(" ab"));
}

void CSpinButton::setRange(int lower, int upper) {
  m_nLower = lower;
  m_nUpper = upper;
  m_nPos = std::clamp(m_nPos, lower, upper);
}

void CSpinButton::setValue(int value) { m_nPos = std::clamp(value, m_nLower, m_nUpper); }

// With range 0..100 and buddy text "250", Up clamps the typed value to 100, and 100 + 1 clamps
// back to 100. Text that parseTypedNumber rejects keeps the last position as the base.
void CSpinButton::step(int delta) {
  // The buddy's text is the current value when the user typed into it.
  if (const auto typed = parseTypedNumber(m_pBuddy->text()))
    m_nPos = int(std::clamp<double>(*typed, m_nLower, m_nUpper));
  m_nPos = std::clamp(m_nPos + delta, m_nLower, m_nUpper);
  m_pBuddy->setText(QString::number(m_nPos));
  emit stepped();
}

bool CSpinButton::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_pBuddy && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
      step(key == Qt::Key_Up ? 1 : -1);
      // The key is consumed, so the edit never acts on it.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace label
