#pragma once
// The narrow interface through which the machine reaches the world outside. Three hosts
// implement it: the SDL host (real window, speaker, keyboard, real time), the headless
// host (virtual time, scripted keys, captured frames and sound) and the web host (a
// browser canvas, Web Audio and the browser's keys).
#include <cstdint>

namespace zentrik {

// Presented frames come 70 times a second, the refresh of the game's display modes;
// every host presents, and palette settings wait, on this one frame grid.
inline constexpr int framesPerSecond = 70;

// Frame k is presented at time ceil(k * 1 s / 70), in nanoseconds from time 0.
constexpr std::int64_t FrameTimeNs(std::int64_t frame) {
  return (frame * 1'000'000'000 + framesPerSecond - 1) / framesPerSecond;
}

// The first frame presented after timeNs (timeNs >= 0).
constexpr std::int64_t FrameAfterNs(std::int64_t timeNs) {
  return timeNs * framesPerSecond / 1'000'000'000 + 1;
}

static_assert(FrameTimeNs(1) == 14'285'715 && FrameTimeNs(70) == 1'000'000'000);
static_assert(FrameAfterNs(0) == 1 && FrameAfterNs(14'285'714) == 1 &&
              FrameAfterNs(14'285'715) == 2);
static_assert(FrameTimeNs(200) == 2'857'142'858);  // 200 palette settings from a frame

class Host {
 public:
  virtual ~Host() = default;
  // The game clock in nanoseconds: monotonic; it stands still while the game is paused.
  virtual std::int64_t NowNs() = 0;
  // Returns at or after the given game-clock time (a virtual host jumps there).
  virtual void SleepUntilNs(std::int64_t timeNs) = 0;
  // Returns at the next presented frame (a 70 Hz tick).
  virtual void WaitNextFrame() = 0;
  // An empty ReadKey gives up the processor for a short fixed moment (about 0.1 ms), or
  // less if a key arrives meanwhile. `pollingOnly` is true when nothing but empty key
  // reads happened since the previous one (a loop that only waits for a key); a real
  // host may then sleep longer, tens of milliseconds, as long as an arriving key ends
  // the sleep at once.
  virtual void IdleForKey(bool pollingOnly) = 0;
  // True once the program has been asked to end (window closed, signal).
  virtual bool QuitRequested() = 0;
  // A tone of this frequency was placed on the timeline, to end at game time endNs: a
  // host whose speaker sleeps in silence wakes it (the tone starts within a step).
  virtual void TonePlaced(int /*frequency*/, std::int64_t /*endNs*/) {}
  // The game reads typed text (a name) from now on, or no longer: a host whose input
  // method needs somewhere to type gives it a place only while text is wanted.
  virtual void TextWanted(bool /*wanted*/) {}
};

}  // namespace zentrik
