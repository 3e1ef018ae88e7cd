// Control plug-ins that load well but misbehave when they make their control:
// one crashes, one never answers (built with MISBEHAVE_BY_HANGING). The
// program must refuse both and show the page without them.

#include <chrono>
#include <cstdlib>
#include <thread>

#include "ControlPlugin.h"

class CMisbehavingPlugin : public QObject, public autorun::CControlPlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID AUTORUN_CONTROL_PLUGIN_IID FILE "misbehaving.json")
  Q_INTERFACES(autorun::CControlPlugin)

 public:
  QWidget* CreateControl(const QString&, QWidget*) override {
#ifdef MISBEHAVE_BY_HANGING
    for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
#else
    std::abort();
#endif
  }
};

#include "MisbehavingControl.moc"
