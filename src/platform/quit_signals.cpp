/*
 * Signals only set an atomic flag, which the host can poll through QuitSignalCaught; it stays set
 * until forgotten. The flag must be lock-free, since a handler may interrupt any code.
 */
#include "platform/quit_signals.h"

#include <signal.h>

#include <atomic>
#include <initializer_list>

namespace zentrik {
namespace {

std::atomic<bool> quitSignalCaught{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

extern "C" void MarkQuitSignal(int) { quitSignalCaught.store(true); }

}  // namespace

void CatchQuitSignals() {
  sigset_t caught;
  sigemptyset(&caught);
  for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
    struct sigaction previous {};
    sigaction(signal, nullptr, &previous);
    if (signal == SIGHUP && previous.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = MarkQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
    sigaddset(&caught, signal);
  }
  // Unblocking comes after the handlers are in place, so a signal already pending sets the flag
  // instead of ending the process.
  pthread_sigmask(SIG_UNBLOCK, &caught, nullptr);
}

bool QuitSignalCaught() { return quitSignalCaught.load(); }

void ForgetQuitSignal() { quitSignalCaught.store(false); }

}  // namespace zentrik
