#pragma once
// The SDL host's side of the machine: the real-time game clock, the 70 Hz frame tick
// that palette settings wait for, the short sleep of an empty ReadKey that an arriving
// key ends at once, the pause of a minimized window and the quit request. The game
// thread calls the Host interface; the main thread (events and presentation) drives the
// rest. Everything here is safe between those two threads.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "host/clock/game_clock.h"
#include "platform/host.h"

namespace zentrik {

class SdlHost final : public Host {
 public:
  // An empty ReadKey's moment; a loop that only polls for a key may sleep longer.
  static constexpr std::int64_t idleForKeyNs = 100'000;
  static constexpr std::int64_t pollingIdleForKeyNs = 1'000'000;

  // --- Host, called by the game thread ---
  std::int64_t NowNs() override;
  void SleepUntilNs(std::int64_t timeNs) override;
  void WaitNextFrame() override;
  void IdleForKey(bool pollingOnly) override;
  bool QuitRequested() override;

  // --- Called by the main thread ---
  GameClock& Clock() { return clock_; }
  // A frame has been presented: wakes the palette settings waiting for it.
  void FramePresented();
  // A key went into the type-ahead buffer: ends an empty ReadKey's sleep.
  void KeyArrived();
  // The window was minimized or restored: the game's clock, frames and key polling
  // stand still meanwhile.
  void SetPaused(bool paused);
  bool Paused();
  // The window closed or a signal came: the game's next service call ends the program.
  void RequestQuit();

 private:
  GameClock clock_;
  std::atomic<bool> quit_{false};

  std::mutex mutex_;
  std::condition_variable frameCv_;
  std::condition_variable keyCv_;
  std::condition_variable resumeCv_;
  std::uint64_t framesPresented_ = 0;
  std::uint64_t keysArrived_ = 0;
  bool paused_ = false;
};

}  // namespace zentrik
