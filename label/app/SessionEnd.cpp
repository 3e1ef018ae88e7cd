/*
 * Turns SIGTERM and SIGHUP into a call inside the event loop: the signal handler only writes a
 * byte into a socket pair, and a notifier on the other end runs the callback, sets the ended flag
 * and quits the application.
 */
#include "SessionEnd.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>

#include <sys/socket.h>
#include <unistd.h>

namespace label {

namespace {

// The signal handler's end of the pair; the event loop listens at the other.
int g_signalFds[2] = {-1, -1};

void onSignal(int) {
  const char byte = 1;
  // Writing a byte is all the handler does; the socket is non-blocking, so a full buffer never
  // stalls the handler.
  [[maybe_unused]] const ssize_t n = ::write(g_signalFds[0], &byte, 1);
}

}  // namespace

CSessionEnd::CSessionEnd(std::function<void()> beforeExit) : m_beforeExit(std::move(beforeExit)) {
  // If the pair cannot be made, no handlers are installed and both signals keep their default
  // action.
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_signalFds) != 0) return;
  m_pNotifier = new QSocketNotifier(g_signalFds[1], QSocketNotifier::Read, this);
  connect(m_pNotifier, &QSocketNotifier::activated, this, [this] {
    // Disabled and drained, so several signals arriving together run the callback once.
    m_pNotifier->setEnabled(false);
    char byte;
    while (::read(g_signalFds[1], &byte, 1) > 0) {
    }
    m_bEnded = true;
    if (m_beforeExit) m_beforeExit();
    QCoreApplication::exit(0);
  });
  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  // SA_RESTART lets calls interrupted by the signal resume instead of failing.
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);
}

CSessionEnd::~CSessionEnd() {
  // The defaults are restored before the sockets close, so the handler is never left writing to a
  // closed descriptor.
  std::signal(SIGTERM, SIG_DFL);
  std::signal(SIGHUP, SIG_DFL);
  ::close(g_signalFds[0]);
  ::close(g_signalFds[1]);
  g_signalFds[0] = g_signalFds[1] = -1;
}

}  // namespace label
