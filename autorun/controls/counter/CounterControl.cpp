#include "CounterControl.h"

CCounterControl::CCounterControl(QWidget* parent) : QLabel(parent) {
  setAlignment(Qt::AlignCenter);
  setAccessibleName(QStringLiteral("Counter"));
  SetValue(0);
}

void CCounterControl::SetValue(int value) {
  const bool changed = value != m_nValue;
  m_nValue = value;
  setText(QString::number(value));
  if (changed) emit ValueChange(value);
}

void CCounterControl::Increment() { SetValue(m_nValue + m_nStep); }

void CCounterControl::Reset() { SetValue(0); }

QWidget* CCounterPlugin::CreateControl(const QString&, QWidget* parent) { return new CCounterControl(parent); }

// Registering a control library registers nothing more here: a plug-in in a
// controls folder is found by its metadata.
extern "C" __attribute__((visibility("default"))) int DllRegisterServer() { return 0; }
extern "C" __attribute__((visibility("default"))) int DllUnregisterServer() { return 0; }
