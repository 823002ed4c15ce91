#include "host/sdl/thread_priority.h"

#include <SDL.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace zentrik {

namespace {

// The lowest real-time priority, above every ordinary thread and below the sound
// server's, for a user the system allows it (a real-time limit, or the capability).
constexpr std::uint64_t shortSliceNs = 100'000;  // the shortest the kernel grants

// The first version of the kernel's scheduling attributes (sched_setattr), which the C
// library does not declare.
struct SchedulingAttributes {
  std::uint32_t size;
  std::uint32_t policy;
  std::uint64_t flags;
  std::int32_t nice;
  std::uint32_t priority;
  std::uint64_t runtimeNs;
  std::uint64_t deadlineNs;
  std::uint64_t periodNs;
};
static_assert(sizeof(SchedulingAttributes) == 48);

bool AskRoundRobinDirectly() {
  sched_param param{};
  param.sched_priority = 1;
  return sched_setscheduler(0, SCHED_RR | SCHED_RESET_ON_FORK, &param) == 0;
}

// An ordinary thread asks for a short time slice: the scheduler then lets it preempt
// the thread it wakes beside sooner, instead of waiting for that one's slice (a few
// milliseconds) to run out. Kernels before 6.12 take the call and change nothing.
void AskShortSlice() {
  SchedulingAttributes attr{};
  attr.size = sizeof attr;
  attr.policy = SCHED_OTHER;
  // A thread without privileges cannot take back the reset on fork SDL may have set.
  constexpr std::uint64_t resetOnForkFlag = 1;
  if ((sched_getscheduler(0) & SCHED_RESET_ON_FORK) != 0) attr.flags = resetOnForkFlag;
  errno = 0;
  const int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)));
  attr.nice = errno == 0 ? nice : 0;
  attr.runtimeNs = shortSliceNs;
  syscall(SYS_sched_setattr, 0, &attr, 0U);
}

}  // namespace

void WakeOnTime() {
  prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
  const int policy = sched_getscheduler(0) & ~SCHED_RESET_ON_FORK;
  if (policy != SCHED_RR && policy != SCHED_FIFO) AskShortSlice();
}

std::string RaiseThreadPriority() {
  // Time-critical with the real-time hint means SCHED_RR, through the desktop's
  // real-time service where there is one; without the hint SDL lowers the thread's nice
  // value as far as it is allowed to.
  SDL_SetHint(SDL_HINT_THREAD_FORCE_REALTIME_TIME_CRITICAL, "1");
  const bool realTime =
      SDL_SetThreadPriority(SDL_THREAD_PRIORITY_TIME_CRITICAL) == 0 || AskRoundRobinDirectly();
  SDL_ResetHint(SDL_HINT_THREAD_FORCE_REALTIME_TIME_CRITICAL);
  if (!realTime && SDL_SetThreadPriority(SDL_THREAD_PRIORITY_TIME_CRITICAL) != 0) {
    SDL_SetThreadPriority(SDL_THREAD_PRIORITY_HIGH);
  }
  WakeOnTime();
  return ThreadSchedulingText();
}

std::string ThreadSchedulingText() {
  const int policy = sched_getscheduler(0) & ~SCHED_RESET_ON_FORK;
  if (policy == SCHED_RR || policy == SCHED_FIFO) {
    sched_param param{};
    sched_getparam(0, &param);
    return std::string(policy == SCHED_RR ? "real-time round-robin"
                                          : "real-time first-in-first-out") +
           ", priority " + std::to_string(param.sched_priority);
  }
  errno = 0;
  const int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)));
  return "ordinary, nice " + std::to_string(errno == 0 ? nice : 0);
}

}  // namespace zentrik
