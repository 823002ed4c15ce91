#include "host/clock/game_clock.h"

#include <sys/prctl.h>
#include <time.h>

#include <cerrno>

namespace zentrik {
namespace {

std::int64_t MonotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// Absolute sleeps wake on time only when the kernel may not add its default 50 us of
// timer slack; each sleeping thread asks for the least once.
void UseMinimalTimerSlack() {
  thread_local bool done = false;
  if (!done) {
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    done = true;
  }
}

void SleepUntilMonotonic(std::int64_t targetNs) {
  timespec target{};
  target.tv_sec = static_cast<time_t>(targetNs / 1'000'000'000);
  target.tv_nsec = static_cast<long>(targetNs % 1'000'000'000);
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &target, nullptr) == EINTR) {
  }
}

}  // namespace

GameClock::GameClock() : originNs_(MonotonicNs()) {}

std::int64_t GameClock::NowNs() {
  std::lock_guard lock(mutex_);
  const std::int64_t monotonic = pausedAtNs_ >= 0 ? pausedAtNs_ : MonotonicNs();
  return monotonic - originNs_;
}

void GameClock::SleepUntilNs(std::int64_t gameTimeNs) {
  UseMinimalTimerSlack();
  for (;;) {
    std::int64_t targetNs = 0;
    {
      std::unique_lock lock(mutex_);
      resumed_.wait(lock, [this] { return pausedAtNs_ < 0 || interrupted_; });
      if (interrupted_) return;
      targetNs = originNs_ + gameTimeNs;
      if (MonotonicNs() >= targetNs) return;
    }
    SleepUntilMonotonic(targetNs);
    // A pause that began meanwhile moves the origin on when it ends: check again.
    std::lock_guard lock(mutex_);
    if (pausedAtNs_ < 0 && originNs_ + gameTimeNs <= MonotonicNs()) return;
    if (interrupted_) return;
  }
}

void GameClock::SetPaused(bool paused) {
  std::lock_guard lock(mutex_);
  if (paused && pausedAtNs_ < 0) {
    pausedAtNs_ = MonotonicNs();
  } else if (!paused && pausedAtNs_ >= 0) {
    originNs_ += MonotonicNs() - pausedAtNs_;
    pausedAtNs_ = -1;
    resumed_.notify_all();
  }
}

bool GameClock::Paused() {
  std::lock_guard lock(mutex_);
  return pausedAtNs_ >= 0;
}

void GameClock::Interrupt() {
  std::lock_guard lock(mutex_);
  interrupted_ = true;
  resumed_.notify_all();
}

}  // namespace zentrik
