#pragma once
// The speaker on an SDL audio device: the machine's tone timeline rendered as a
// band-limited square wave at 48 000 Hz, replayed at a fixed latency of about 30 ms.
// The device never drives the game's clock; with no device the game runs silently at
// the same pace.
#include <cstdint>

#include "host/clock/game_clock.h"

namespace zentrik {

class SdlAudio {
 public:
  SdlAudio() = default;
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // Opens the default device and starts playing; false (and silence) when there is none.
  // Call after SDL_Init and after the machine is installed.
  bool Open(GameClock& clock);
  void Close();
  // Silences the device while the game is paused (window minimized).
  void SetPaused(bool paused);

 private:
  struct State;
  State* state_ = nullptr;
  std::uint32_t device_ = 0;
};

}  // namespace zentrik
