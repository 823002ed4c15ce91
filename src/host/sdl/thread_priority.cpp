#include "host/sdl/thread_priority.h"

#include <SDL.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

namespace zentrik {

namespace {

// The lowest real-time priority, above every ordinary thread and below the sound
// server's, for a user the system allows it (a real-time limit, or the capability).
bool AskRoundRobinDirectly() {
  sched_param param{};
  param.sched_priority = 1;
  return sched_setscheduler(0, SCHED_RR | SCHED_RESET_ON_FORK, &param) == 0;
}

}  // namespace

void KeepTimersExact() { prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL); }

std::string RaiseThreadPriority() {
  KeepTimersExact();
  // Time-critical with the real-time hint means SCHED_RR, through the desktop's
  // real-time service where there is one; without the hint SDL lowers the thread's nice
  // value as far as it is allowed to.
  SDL_SetHint(SDL_HINT_THREAD_FORCE_REALTIME_TIME_CRITICAL, "1");
  const bool realTime = SDL_SetThreadPriority(SDL_THREAD_PRIORITY_TIME_CRITICAL) == 0 ||
                        AskRoundRobinDirectly();
  SDL_ResetHint(SDL_HINT_THREAD_FORCE_REALTIME_TIME_CRITICAL);
  if (!realTime && SDL_SetThreadPriority(SDL_THREAD_PRIORITY_TIME_CRITICAL) != 0) {
    SDL_SetThreadPriority(SDL_THREAD_PRIORITY_HIGH);
  }
  return ThreadSchedulingText();
}

std::string ThreadSchedulingText() {
  const int policy = sched_getscheduler(0) & ~SCHED_RESET_ON_FORK;
  if (policy == SCHED_RR || policy == SCHED_FIFO) {
    sched_param param{};
    sched_getparam(0, &param);
    return std::string(policy == SCHED_RR ? "real-time round-robin" : "real-time first-in-first-out") +
           ", priority " + std::to_string(param.sched_priority);
  }
  errno = 0;
  const int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)));
  return "ordinary, nice " + std::to_string(errno == 0 ? nice : 0);
}

}  // namespace zentrik
