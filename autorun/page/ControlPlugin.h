#pragma once
// The interface of a control plug-in: a shared library in a controls folder
// that makes controls for the names it declares. A plug-in is a Qt plug-in
// (Q_PLUGIN_METADATA with this interface's id) whose metadata lists its
// names, so that autorun finds them without loading the library:
//
//   { "controls": [ "Clock.Control", "{2C6F3E9A-5D1B-4A7E-9C3D-8B0F1E2A4C6D}" ] }
//
// A control is a QWidget; scripts reach its Q_PROPERTYs and Q_INVOKABLE
// methods and slots by name, and each signal it declares is an event whose
// parameter names become the event script's variables.

#include <QString>
#include <QWidget>
#include <QtPlugin>

namespace autorun {

class CControlPlugin {
 public:
  virtual ~CControlPlugin() = default;
  // A new control for one of the declared names (compared without regard to
  // letter case), as a child of parent; null when it cannot make one.
  virtual QWidget* CreateControl(const QString& name, QWidget* parent) = 0;
};

}  // namespace autorun

#define AUTORUN_CONTROL_PLUGIN_IID "org.dorx.autorun.ControlPlugin/1"
Q_DECLARE_INTERFACE(autorun::CControlPlugin, AUTORUN_CONTROL_PLUGIN_IID)
