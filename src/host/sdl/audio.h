#pragma once
// The speaker on an SDL audio device: the machine's tone timeline rendered as a
// band-limited square wave at 48 000 Hz, replayed at a fixed latency of about 30 ms.
// The device never drives the game's clock; with no device the game runs silently at
// the same pace. After a few seconds with nothing audible to play the device is closed,
// so that a silent game costs neither this process nor the sound server anything, and
// the next audible tone opens it again, well within the replay's latency.
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "host/clock/game_clock.h"

namespace zentrik {

class SdlAudio {
 public:
  // Silence this long, with nothing audible queued, closes the device.
  static constexpr std::int64_t sleepAfterNs = 3'000'000'000;

  SdlAudio() = default;
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // Opens the default device and starts playing; false (and silence) when there is none.
  // Call after SDL_Init and after the machine is installed.
  // volumePercent scales the speaker's loudness: 100 full, 0 silent.
  bool Open(GameClock& clock, int volumePercent);
  void Close();
  // Silences the device while the game is paused (window minimized).
  void SetPaused(bool paused);
  // A tone was placed on the timeline (any thread): an audible one wakes the device.
  void TonePlaced(int frequency, std::int64_t endNs);
  // How many times the device was opened again after sleeping.
  std::uint64_t Wakings();

 private:
  struct State;
  bool OpenDevice();
  void CloseDevice();
  void KeepDevice();

  GameClock* clock_ = nullptr;
  float gain_ = 1.0f;  // the loudness chosen on the command line
  State* state_ = nullptr;
  std::uint32_t device_ = 0;  // touched by the keeper thread only, once it runs

  std::mutex mutex_;
  std::condition_variable changed_;
  std::thread keeper_;
  bool running_ = false;
  bool open_ = false;
  bool wanted_ = false;
  bool paused_ = false;
  std::int64_t audibleUntilNs_ = 0;
  std::uint64_t wakings_ = 0;
};

}  // namespace zentrik
