#pragma once
// The narrow interface through which the machine reaches the world outside. Two hosts
// implement it: the SDL host (real window, speaker, keyboard, real time) and the
// headless host (virtual time, scripted keys, captured frames and sound).
#include <cstdint>

namespace zentrik {

class Host {
 public:
  virtual ~Host() = default;
  // The game clock in nanoseconds: monotonic; it stands still while the game is paused.
  virtual std::int64_t NowNs() = 0;
  // Returns at or after the given game-clock time (a virtual host jumps there).
  virtual void SleepUntilNs(std::int64_t timeNs) = 0;
  // Returns at the next presented frame (a 70 Hz tick).
  virtual void WaitNextFrame() = 0;
  // An empty ReadKey gives up the processor for a short fixed moment (about 0.1 ms),
  // or less if a key arrives meanwhile.
  virtual void IdleForKey() = 0;
  // True once the program has been asked to end (window closed, signal).
  virtual bool QuitRequested() = 0;
};

}  // namespace zentrik
