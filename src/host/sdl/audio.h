#pragma once
// The speaker on an SDL audio device: the machine's tone timeline rendered as a
// band-limited square wave at 48 000 Hz, replayed at a fixed latency of about 30 ms.
// The device never drives the game's clock; with no device the game runs silently at
// the same pace. A moment after the last audible tone has been heard out the device is
// closed, so that silence (a quiet screen, or play between two hits) costs neither this
// process nor the sound server anything, and the next audible tone opens it again, well
// within the replay's latency.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "host/clock/game_clock.h"

namespace zentrik {

// What the speaker's device has done so far, for measuring tools; safe from any thread.
struct SpeakerCounts {
  std::atomic<std::uint64_t> openings{0};  // every opening, the first included
  // Openings whose first buffer came too late for the head of the tone that opened them.
  std::atomic<std::uint64_t> cutOpenings{0};
  // From the tone that opened the device to its first buffer: summed, and the longest.
  std::atomic<std::int64_t> firstBufferNs{0};
  std::atomic<std::int64_t> worstFirstBufferNs{0};
  std::atomic<std::int64_t> openNs{0};  // game time the device has been open, closed spells
};
SpeakerCounts& SpeakerStatistics();

class SdlAudio {
 public:
  // The device closes this long after the last audible tone has ended. Play between two
  // hits stays shorter: a new stream's first milliseconds are not always played as
  // rendered (tools/hostcost/listen.sh), so every hit would risk its tone.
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

 private:
  struct State;
  bool OpenDevice(std::int64_t wokenAtNs);
  void CloseDevice();
  void KeepDevice();

  GameClock* clock_ = nullptr;
  float gain_ = 1.0f;  // the loudness chosen on the command line
  State* state_ = nullptr;
  // Touched by the keeper thread only, once it runs:
  std::uint32_t device_ = 0;
  std::int64_t openedAtNs_ = 0;
  std::int64_t heardUntilNs_ = 0;  // the end of the last tone a closed device played

  std::mutex mutex_;
  std::condition_variable changed_;
  std::thread keeper_;
  bool running_ = false;
  bool open_ = false;
  bool wanted_ = false;
  bool paused_ = false;
  std::int64_t audibleUntilNs_ = 0;
  std::int64_t wokenAtNs_ = 0;  // when the tone that wants the device was placed
};

}  // namespace zentrik
