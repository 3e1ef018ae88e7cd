#pragma once
// The end of a session (logout, shutdown, "kill"): SIGTERM and SIGHUP end
// the program at once, without questions, but the stack's unsaved changes
// are written to its recovery copy first. The signal only wakes the event
// loop; the copy is written there, where writing files is safe.

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace label {

class CSessionEnd : public QObject {
 public:
  // `beforeExit` runs in the event loop when a signal came; then the
  // application quits.
  explicit CSessionEnd(std::function<void()> beforeExit);
  ~CSessionEnd() override;

  // A signal came (also before the event loop ran: then it must not start).
  bool Ended() const { return m_bEnded; }

 private:
  std::function<void()> m_beforeExit;
  bool m_bEnded = false;
  QSocketNotifier* m_pNotifier = nullptr;
};

}  // namespace label
