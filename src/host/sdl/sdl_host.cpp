#include "host/sdl/sdl_host.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "platform/display.h"
#include "platform/quit_signals.h"

namespace zentrik {

std::int64_t SdlHost::NowNs() { return clock_.NowNs(); }

void SdlHost::SleepUntilNs(std::int64_t timeNs) {
  WakeMainLoopIfNeeded();
  clock_.SleepUntilNs(timeNs);
}

void SdlHost::WaitNextFrame() {
  std::unique_lock lock(mutex_);
  const std::uint64_t seen = framesPresented_;
  ++frameWaiters_;
  if (void (*wake)() = TakeNeededWake()) {
    lock.unlock();
    wake();
    lock.lock();
  }
  frameCv_.wait(lock, [&] { return framesPresented_ != seen || quit_.load(); });
  --frameWaiters_;
}

void SdlHost::IdleForKey(bool pollingOnly) {
  WakeMainLoopIfNeeded();
  std::unique_lock lock(mutex_);
  // A minimized window holds even a loop that only polls for keys.
  resumeCv_.wait(lock, [&] { return !paused_ || quit_.load(); });
  if (!pollingOnly) {
    idleNs_ = idleForKeyNs;
    PaceToPicture(lock);
    return;
  }
  const std::uint64_t seen = keysArrived_;
  idleNs_ = NextIdleForKeyNs(idleNs_, pollingOnly);
  const auto moment = std::chrono::nanoseconds(idleNs_);
  keyCv_.wait_for(lock, moment, [&] { return keysArrived_ != seen || quit_.load(); });
}

void SdlHost::PaceToPicture(std::unique_lock<std::mutex>& lock) {
  const std::int64_t nowNs = clock_.NowNs();
  // Reads missed while the loop slept past its tick are made up, up to a frame's worth:
  // the pace holds, and a loop that comes back after other work does not burst.
  pacedReadsUntilNs_ = std::max(pacedReadsUntilNs_, nowNs - FrameTimeNs(1)) + pacedReadNs;
  const std::int64_t tickNs = FrameTimeNs(FrameAfterNs(nowNs));
  if (pacedReadsUntilNs_ <= tickNs) return;
  // Until the tick has presented, a key comes or, should no present come (nothing
  // changed), a little after the tick's time.
  const std::uint64_t seenKeys = keysArrived_;
  const std::uint64_t seenFrames = framesPresented_;
  const auto latest = std::chrono::nanoseconds(tickNs - nowNs + presentMarginNs);
  keyCv_.wait_for(lock, latest, [&] {
    return keysArrived_ != seenKeys || framesPresented_ != seenFrames || quit_.load();
  });
}

bool SdlHost::QuitRequested() { return quit_.load(); }

void SdlHost::TonePlaced(int frequency, std::int64_t endNs) {
  if (Speaker* speaker = speaker_.load()) speaker->TonePlaced(frequency, endNs);
}

bool SdlHost::FrameWanted() {
  std::lock_guard lock(mutex_);
  return frameWaiters_ > 0;
}

// A quit signal is turned into the quit request by the main loop: it must not sleep
// through one.
bool SdlHost::QuitSignalUntaken() const { return QuitSignalCaught() && !quit_.load(); }

bool SdlHost::MainLoopMaySleep(void (*wake)(), std::uint64_t changesSeen) {
  std::lock_guard lock(mutex_);
  if (DisplayChangeCount() != changesSeen || frameWaiters_ > 0 || QuitSignalUntaken()) return false;
  wakeMainLoop_ = wake;
  changesSeenAsleep_ = changesSeen;
  return true;
}

void SdlHost::MainLoopAwake() {
  std::lock_guard lock(mutex_);
  wakeMainLoop_ = nullptr;
}

void (*SdlHost::TakeNeededWake())() {
  if (wakeMainLoop_ == nullptr) return nullptr;
  if (DisplayChangeCount() == changesSeenAsleep_ && frameWaiters_ == 0 && !QuitSignalUntaken())
    return nullptr;
  return std::exchange(wakeMainLoop_, nullptr);
}

void SdlHost::WakeMainLoopIfNeeded() {
  void (*wake)() = nullptr;
  {
    std::lock_guard lock(mutex_);
    wake = TakeNeededWake();
  }
  if (wake != nullptr) wake();  // outside the lock: SDL takes locks of its own
}

void SdlHost::FramePresented() {
  {
    std::lock_guard lock(mutex_);
    ++framesPresented_;
  }
  frameCv_.notify_all();
  keyCv_.notify_all();  // a paced key read waits for the present too
}

void SdlHost::KeyArrived() {
  {
    std::lock_guard lock(mutex_);
    ++keysArrived_;
  }
  keyCv_.notify_all();
}

void SdlHost::SetPaused(bool paused) {
  clock_.SetPaused(paused);
  {
    std::lock_guard lock(mutex_);
    paused_ = paused;
  }
  resumeCv_.notify_all();
}

bool SdlHost::Paused() {
  std::lock_guard lock(mutex_);
  return paused_;
}

void SdlHost::RequestQuit() {
  {
    std::lock_guard lock(mutex_);
    quit_.store(true);
  }
  clock_.Interrupt();
  frameCv_.notify_all();
  keyCv_.notify_all();
  resumeCv_.notify_all();
}

}  // namespace zentrik
