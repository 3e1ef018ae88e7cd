// A control plug-in that crashes while it loads: the program must refuse it
// and go on.

#include <cstdlib>

#include "ControlPlugin.h"

namespace {
const int crash = (std::abort(), 0);
}

class CCrashingPlugin : public QObject, public autorun::CControlPlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID AUTORUN_CONTROL_PLUGIN_IID FILE "crashing.json")
  Q_INTERFACES(autorun::CControlPlugin)

 public:
  QWidget* CreateControl(const QString&, QWidget* parent) override { return new QWidget(parent); }
};

#include "CrashingControl.moc"
