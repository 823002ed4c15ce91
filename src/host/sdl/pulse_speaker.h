#pragma once
// The speaker talking to the PulseAudio server itself: one playback stream of its own,
// whose buffer it sizes so that the server asks for sound two thirds as often as it does
// for an SDL device of the same length (SDL leaves the request size to the server, which
// takes a quarter of the length), while leaving the server's sink the latency it had. The sound is rendered in the stream's write
// callback on the client library's own thread. Each spell of sound has a stream of its
// own, from the tone that begins it to a long silence.
#include <atomic>
#include <cstdint>
#include <optional>

#include "host/clock/game_clock.h"
#include "host/sdl/speaker.h"

struct pa_threaded_mainloop;
struct pa_context;
struct pa_stream;
struct pa_time_event;
struct pa_mainloop_api;
struct timeval;

namespace zentrik {

// The stream's buffer, in frames of one sample: the whole length the server keeps
// (what the SDL device had), and how much must be missing before it asks for more. The
// server gives its sink what is left of the length after two requests (5.3 ms here, as
// for the SDL device); with requests of half the length the sink would run at its
// shortest latency (0.5 ms), which doubles the server's cost in play.
inline constexpr int pulseLengthFrames = 1024;
inline constexpr int pulseRequestFrames = 384;
// The server keeps at least two requests and its sink's latency, lengthening a shorter
// buffer; it asks for the whole length at once when a stream begins or has run empty.
// No more than speakerMostFrames are rendered for one request (the rest is asked again
// with the next one), so a request of the whole length must be about that long.
static_assert(2 * pulseRequestFrames <= pulseLengthFrames,
              "the server keeps two requests, else it lengthens the buffer further");
static_assert(pulseLengthFrames <= speakerMostFrames, "a stream's first request is rendered whole");
// A spell ends this long after its last audible tone, so in play between two hits too:
// each stream begins with silence, so a new stream's first milliseconds, which the
// server does not always play as rendered, are never a tone's (tools/hostcost/listen.sh:
// every burst whole). The SDL device, without that silence, keeps speakerSleepAfterNs.
inline constexpr std::int64_t pulseSleepAfterNs = 250'000'000;
static_assert(pulseSleepAfterNs > speakerLatencyNs + 4 * std::int64_t{pulseLengthFrames} *
                                                         1'000'000'000 / speakerRateHz,
              "a stream ends well after its last audible tone has been heard");

class PulseSpeaker final : public Speaker {
 public:
  PulseSpeaker() = default;
  ~PulseSpeaker() override;

  // Connects to the PulseAudio server (never starting one) and starts the stream; false
  // when no server answers or it refuses the stream. gain scales the samples.
  bool Open(GameClock& clock, float gain);
  void Close() override;
  void SetPaused(bool paused) override;
  void TonePlaced(int frequency, std::int64_t endNs) override;

 private:
  static void ContextChanged(pa_context* context, void* self);
  static void StreamChanged(pa_stream* stream, void* self);
  static void Writable(pa_stream* stream, std::size_t bytes, void* self);
  static void SleepDue(pa_mainloop_api* api, pa_time_event* event, const timeval* time, void* self);
  bool Connect();
  bool StartStream();
  void Write(std::size_t bytes);
  void LookAtSleep();
  void ArmSleepAt(std::int64_t gameNs);
  void Wake(std::int64_t wokenAtNs);
  void Sleep();

  GameClock* clock_ = nullptr;
  float gain_ = 1.0f;
  pa_threaded_mainloop* mainloop_ = nullptr;
  pa_context* context_ = nullptr;
  // Touched under the client library's lock (its thread holds it in callbacks):
  pa_stream* stream_ = nullptr;
  pa_time_event* sleepTimer_ = nullptr;
  std::optional<SpeakerPlayback> playback_;  // the spell that sounds, with its stream
  std::size_t leadInFrames_ = 0;             // the silence the stream begins with still due
  bool paused_ = false;
  std::int64_t awakeSinceNs_ = 0;
  std::int64_t heardUntilNs_ = 0;  // the end of the last tone a finished spell played
  // Written under the lock; the game thread looks at them without it.
  std::atomic<bool> awake_{false};
  std::atomic<std::int64_t> audibleUntilNs_{0};
};

}  // namespace zentrik
