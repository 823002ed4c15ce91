#pragma once
// The speaker: the machine's tone timeline rendered as a band-limited square wave at
// 48 000 Hz, mono, 32-bit float, replayed at a fixed latency of about 30 ms behind the
// game clock. The sound output never drives the game's clock; with none the game runs
// silently at the same pace. Under PulseAudio the speaker talks to the sound server
// itself (PulseSpeaker), so that it chooses how often the server asks for sound;
// elsewhere it plays on an SDL audio device (SdlAudio).
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>

#include "host/clock/game_clock.h"
#include "platform/tone_synth.h"

namespace zentrik {

// What the speaker's output has done so far, for measuring tools; safe from any thread.
struct SpeakerCounts {
  // Every start of sound after a silence (an opening of the device or a resumed
  // stream), the first included.
  std::atomic<std::uint64_t> openings{0};
  // Openings whose first buffer came too late for the head of the tone that opened them.
  std::atomic<std::uint64_t> cutOpenings{0};
  // From the tone that opened the output to its first buffer: summed, and the longest.
  std::atomic<std::int64_t> firstBufferNs{0};
  std::atomic<std::int64_t> worstFirstBufferNs{0};
  std::atomic<std::int64_t> openNs{0};  // game time the output has run, finished spells
};
SpeakerCounts& SpeakerStatistics();

inline constexpr int speakerRateHz = 48000;
inline constexpr std::int64_t speakerLatencyNs = 30'000'000;
// The most frames the replay renders for one request. They are rendered at once at the
// request's time, so the last of them must still lie behind the clock by a margin: a
// tone placed late must not be missed.
inline constexpr int speakerMostFrames = 1024;
static_assert(speakerLatencyNs >
                  std::int64_t{speakerMostFrames} * 1'000'000'000 / speakerRateHz + 5'000'000,
              "the replay runs further behind the clock than one request lasts");
// The SDL device closes this long after the last audible tone has ended, and the next
// audible tone opens it again. Play between two hits stays shorter: closing between hits
// would make every hit the first sound of a device, whose first milliseconds the sound
// server does not always play as rendered (tools/hostcost/listen.sh).
inline constexpr std::int64_t speakerSleepAfterNs = 3'000'000'000;

// One spell of sound: the replay of the timeline from the moment it starts.
struct SpeakerPlayback {
  GameClock* clock = nullptr;
  float gain = 1.0f;  // the loudness chosen on the command line
  TonePlayback replay;
  bool started = false;           // a buffer has been filled
  std::int64_t wokenAtNs = 0;     // when the tone that started the spell was placed
  std::int64_t heardUntilNs = 0;  // tones ended by then were played in the spell before

  SpeakerPlayback(GameClock& gameClock, float loudness, std::int64_t wokenAt,
                  std::int64_t heardUntil);
  // Fills `out` for a request at the clock's time; the spell's first is noted in
  // SpeakerStatistics. At most speakerMostFrames samples.
  void Render(std::span<float> out);
};

class Speaker {
 public:
  Speaker() = default;
  virtual ~Speaker() = default;
  Speaker(const Speaker&) = delete;
  Speaker& operator=(const Speaker&) = delete;

  virtual void Close() = 0;
  // Silences the output while the game is paused (window minimized).
  virtual void SetPaused(bool paused) = 0;
  // A tone was placed on the timeline (any thread): an audible one starts the output.
  virtual void TonePlaced(int frequency, std::int64_t endNs) = 0;
};

// True when the speaker should talk to PulseAudio itself, from SDL's audio driver
// choice (SDL_AUDIODRIVER, a list separated by commas): when none is chosen, or the
// first chosen is PulseAudio ("pulseaudio", or "pulse" as SDL also takes it).
bool SpeakerTalksToPulseAudio(const char* chosenAudioDrivers);

// Opens the speaker: straight to the PulseAudio server when SDL's driver choice allows
// and one answers, else on SDL's default audio device; nullptr (silence) when neither.
// Call after SDL_Init and after the machine is installed. volumePercent scales the
// loudness: 100 full, 0 silent.
std::unique_ptr<Speaker> OpenSpeaker(GameClock& clock, int volumePercent);

}  // namespace zentrik
