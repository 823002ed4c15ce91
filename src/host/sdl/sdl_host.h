#pragma once
// The SDL host's side of the machine: the real-time game clock, the 70 Hz frame tick
// that palette settings wait for, the sleep of an empty ReadKey that an arriving key
// ends at once, the pause of a minimized window and the quit request. The game
// thread calls the Host interface; the main thread (events and presentation) drives the
// rest. Everything here is safe between those two threads.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "host/clock/game_clock.h"
#include "host/sdl/speaker.h"
#include "platform/host.h"

namespace zentrik {

class SdlHost final : public Host {
 public:
  // An empty ReadKey's moment. A loop that only polls for a key sleeps longer, from
  // 1 ms doubling up to 32 ms, since an arriving key ends the sleep at once anyway.
  static constexpr std::int64_t idleForKeyNs = 100'000;
  // A loop that works between its key reads (the game-over screen's sprinkle) is paced
  // by the picture: its empty reads keep to a schedule of one per this moment, those due
  // before the next frame tick return at once, and then it sleeps until that tick has
  // presented what they drew. The moment is what a read with a 0.1 ms sleep took on
  // the real clock, wake-up included, so the loop runs at the pace it always had.
  static constexpr std::int64_t pacedReadNs = 133'000;
  // How long after its time a paced read still waits for the tick's present.
  static constexpr std::int64_t presentMarginNs = 2'000'000;
  static constexpr std::int64_t firstPollingIdleNs = 1'000'000;
  static constexpr std::int64_t longestPollingIdleNs = 32'000'000;
  // The moment of the next empty ReadKey after one of `previousNs`.
  static constexpr std::int64_t NextIdleForKeyNs(std::int64_t previousNs, bool pollingOnly) {
    if (!pollingOnly) return idleForKeyNs;
    if (previousNs < firstPollingIdleNs) return firstPollingIdleNs;
    return previousNs * 2 < longestPollingIdleNs ? previousNs * 2 : longestPollingIdleNs;
  }

  // --- Host, called by the game thread ---
  std::int64_t NowNs() override;
  void SleepUntilNs(std::int64_t timeNs) override;
  void WaitNextFrame() override;
  void IdleForKey(bool pollingOnly) override;
  bool QuitRequested() override;
  void TonePlaced(int frequency, std::int64_t endNs) override;

  // --- Called by the main thread ---
  // The speaker that placed tones wake (none before it is set, or after nullptr).
  void SetSpeaker(Speaker* speaker) { speaker_.store(speaker); }
  GameClock& Clock() { return clock_; }
  // A frame has been presented: wakes the palette settings waiting for it.
  void FramePresented();
  // Whether the game waits for a frame tick (a palette setting).
  bool FrameWanted();
  // The main loop, with no tick due on its side, would sleep: true when the game has
  // not changed the picture since `changesSeen` (the display change count last
  // presented) and waits for no frame. Until MainLoopAwake the game thread then calls
  // `wake` once, from its next service call after it changes the picture, begins to
  // wait for a frame or finds a quit signal caught.
  bool MainLoopMaySleep(void (*wake)(), std::uint64_t changesSeen);
  void MainLoopAwake();
  // A key went into the type-ahead buffer: ends an empty ReadKey's sleep.
  void KeyArrived();
  // The window was minimized or restored: the game's clock, frames and key polling
  // stand still meanwhile.
  void SetPaused(bool paused);
  bool Paused();
  // The window closed or a signal came: the game's next service call ends the program.
  void RequestQuit();

 private:
  // The game thread's side of MainLoopMaySleep.
  void WakeMainLoopIfNeeded();
  bool QuitSignalUntaken() const;
  // The sleeping main loop's wake-up, once it is needed (mutex_ held), else nullptr.
  void (*TakeNeededWake())();
  // A paced empty read: returns at once while its schedule is before the next tick,
  // else once that tick has presented (or a key came).
  void PaceToPicture(std::unique_lock<std::mutex>& lock);

  GameClock clock_;
  std::atomic<bool> quit_{false};
  std::atomic<Speaker*> speaker_{nullptr};

  std::mutex mutex_;
  std::condition_variable frameCv_;
  std::condition_variable keyCv_;
  std::condition_variable resumeCv_;
  std::uint64_t framesPresented_ = 0;
  int frameWaiters_ = 0;
  // Both threads look at these under mutex_, the game thread after changing the
  // picture, the main loop before it sleeps: one of the two sees the other.
  void (*wakeMainLoop_)() = nullptr;
  std::uint64_t changesSeenAsleep_ = 0;
  std::uint64_t keysArrived_ = 0;
  bool paused_ = false;
  std::int64_t idleNs_ = idleForKeyNs;  // the game thread's last empty ReadKey moment
  std::int64_t pacedReadsUntilNs_ = 0;  // game time the paced empty reads have used up
};

}  // namespace zentrik
