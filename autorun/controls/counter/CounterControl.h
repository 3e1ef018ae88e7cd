#pragma once
// The example control plug-in: a counter that shows its value. Scripts set
// "Value" and "Step", call Increment and Reset, and hear ValueChange(Value).

#include <QLabel>
#include <QObject>

#include "ControlPlugin.h"

class CCounterControl : public QLabel {
  Q_OBJECT
  Q_PROPERTY(int Value READ Value WRITE SetValue)
  Q_PROPERTY(int Step MEMBER m_nStep)

 public:
  explicit CCounterControl(QWidget* parent = nullptr);

  int Value() const { return m_nValue; }
  void SetValue(int value);

 public slots:
  void Increment();
  void Reset();

 signals:
  void ValueChange(int Value);

 private:
  int m_nValue = 0;
  int m_nStep = 1;
};

class CCounterPlugin : public QObject, public autorun::CControlPlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID AUTORUN_CONTROL_PLUGIN_IID FILE "counter.json")
  Q_INTERFACES(autorun::CControlPlugin)

 public:
  QWidget* CreateControl(const QString& name, QWidget* parent) override;
};
