#pragma once
// The speaker on an SDL audio device (where the speaker does not talk to PulseAudio
// itself). A moment after the last audible tone has been heard out the device is closed,
// so that silence (a quiet screen) costs neither this process nor the sound server
// anything, and the next audible tone opens it again, well within the replay's latency.
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "host/clock/game_clock.h"
#include "host/sdl/speaker.h"

namespace zentrik {

class SdlAudio final : public Speaker {
 public:
  SdlAudio() = default;
  ~SdlAudio() override;

  // Opens the default device and starts playing; false (and silence) when there is none.
  // gain scales the samples: 1 full loudness.
  bool Open(GameClock& clock, float gain);
  void Close() override;
  void SetPaused(bool paused) override;
  void TonePlaced(int frequency, std::int64_t endNs) override;

 private:
  bool OpenDevice(std::int64_t wokenAtNs);
  void CloseDevice();
  void KeepDevice();

  GameClock* clock_ = nullptr;
  float gain_ = 1.0f;  // the loudness chosen on the command line
  SpeakerPlayback* playback_ = nullptr;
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
