#pragma once
// The real-time game clock of the SDL host and the timing tool: CLOCK_MONOTONIC, less
// the time spent paused (a minimized window). Sleeps are absolute (clock_nanosleep with
// TIMER_ABSTIME and minimal timer slack), so nothing drifts from call to call.
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace zentrik {

class GameClock {
 public:
  GameClock();
  // Game time in nanoseconds since the clock was made; stands still while paused.
  std::int64_t NowNs();
  // Returns at or after the game time; while paused it waits for the resume.
  void SleepUntilNs(std::int64_t gameTimeNs);
  void SetPaused(bool paused);
  bool Paused();
  // Wakes a paused sleeper (used when the program is asked to quit).
  void Interrupt();

 private:
  std::mutex mutex_;
  std::condition_variable resumed_;
  std::int64_t originNs_ = 0;     // monotonic time of game time 0, moved on by pauses
  std::int64_t pausedAtNs_ = -1;  // monotonic time the pause began, or -1
  bool interrupted_ = false;
};

}  // namespace zentrik
