// The speaker's own PulseAudio stream: 48 000 Hz, mono, 32-bit float, on a threaded
// main loop of the client library; every callback runs on its thread with its lock held.
#include "host/sdl/pulse_speaker.h"

#ifdef ZENTRIK_PULSE
#include <pulse/pulseaudio.h>

#include <algorithm>
#include <span>

#include "platform/tone.h"

namespace zentrik {
namespace {
constexpr std::uint32_t frameBytes = sizeof(float);
// The buffer: the server keeps pulseLengthFrames and asks once pulseRequestFrames are
// missing; playback starts (and, after running empty, starts again) with one request.
pa_buffer_attr StreamBuffer() {
  pa_buffer_attr buffer{};
  buffer.maxlength = static_cast<std::uint32_t>(-1);
  buffer.tlength = pulseLengthFrames * frameBytes;
  buffer.prebuf = pulseRequestFrames * frameBytes;
  buffer.minreq = pulseRequestFrames * frameBytes;
  buffer.fragsize = static_cast<std::uint32_t>(-1);
  return buffer;
}
// A locked stretch of the client library's thread.
class Locked {
 public:
  explicit Locked(pa_threaded_mainloop* mainloop) : mainloop_(mainloop) {
    pa_threaded_mainloop_lock(mainloop_);
  }
  ~Locked() { pa_threaded_mainloop_unlock(mainloop_); }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;

 private:
  pa_threaded_mainloop* mainloop_;
};
}  // namespace

PulseSpeaker::~PulseSpeaker() { Close(); }

bool PulseSpeaker::Open(GameClock& clock, float gain) {
  Close();
  clock_ = &clock;
  gain_ = gain;
  mainloop_ = pa_threaded_mainloop_new();
  if (mainloop_ == nullptr) return false;
  if (!Connect() || !StartStream()) {
    Close();
    return false;
  }
  return true;
}

// Waits for the server's answer; no server is started where none runs.
bool PulseSpeaker::Connect() {
  context_ = pa_context_new(pa_threaded_mainloop_get_api(mainloop_), "Zentrik");
  if (context_ == nullptr) return false;
  pa_context_set_state_callback(context_, ContextChanged, this);
  if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) return false;
  Locked lock(mainloop_);
  if (pa_threaded_mainloop_start(mainloop_) < 0) return false;
  for (;;) {
    const pa_context_state_t state = pa_context_get_state(context_);
    if (state == PA_CONTEXT_READY) return true;
    if (!PA_CONTEXT_IS_GOOD(state)) return false;
    pa_threaded_mainloop_wait(mainloop_);
  }
}

// The first spell's stream, waited for: a server that refuses it leaves the SDL device.
bool PulseSpeaker::StartStream() {
  Locked lock(mainloop_);
  const std::int64_t nowNs = clock_->NowNs();
  heardUntilNs_ = nowNs;
  audibleUntilNs_.store(nowNs);
  Wake(nowNs);
  for (;;) {
    if (stream_ == nullptr) return false;
    const pa_stream_state_t state = pa_stream_get_state(stream_);
    if (state == PA_STREAM_READY) return true;
    if (!PA_STREAM_IS_GOOD(state)) return false;
    pa_threaded_mainloop_wait(mainloop_);
  }
}

void PulseSpeaker::Close() {
  if (mainloop_ == nullptr) return;
  {
    Locked lock(mainloop_);
    if (sleepTimer_ != nullptr) {
      pa_threaded_mainloop_get_api(mainloop_)->time_free(sleepTimer_);
      sleepTimer_ = nullptr;
    }
    if (awake_.load()) Sleep();
    if (context_ != nullptr) pa_context_disconnect(context_);
  }
  pa_threaded_mainloop_stop(mainloop_);
  if (context_ != nullptr) pa_context_unref(context_);
  context_ = nullptr;
  pa_threaded_mainloop_free(mainloop_);
  mainloop_ = nullptr;
}

void PulseSpeaker::ContextChanged(pa_context* /*context*/, void* self) {
  pa_threaded_mainloop_signal(static_cast<PulseSpeaker*>(self)->mainloop_, 0);
}

void PulseSpeaker::StreamChanged(pa_stream* /*stream*/, void* self) {
  pa_threaded_mainloop_signal(static_cast<PulseSpeaker*>(self)->mainloop_, 0);
}

void PulseSpeaker::Writable(pa_stream* /*stream*/, std::size_t bytes, void* self) {
  static_cast<PulseSpeaker*>(self)->Write(bytes);
}

// The server asks for `bytes`: the stream's lead-in of silence, then the replay's next
// samples. Never more than the replay may render at once.
void PulseSpeaker::Write(std::size_t bytes) {
  std::size_t left = std::min<std::size_t>(bytes, speakerMostFrames * frameBytes);
  left -= left % frameBytes;
  while (left > 0) {
    void* data = nullptr;
    std::size_t length = left;
    if (pa_stream_begin_write(stream_, &data, &length) < 0 || data == nullptr) return;
    length = std::min(length, left) / frameBytes * frameBytes;
    if (length == 0) return;
    std::span<float> samples(static_cast<float*>(data), length / frameBytes);
    const std::size_t silent = std::min(samples.size(), leadInFrames_);
    std::fill_n(samples.begin(), silent, 0.0f);
    leadInFrames_ -= silent;
    samples = samples.subspan(silent);
    if (!samples.empty()) playback_->Render(samples);
    if (pa_stream_write(stream_, data, length, nullptr, 0, PA_SEEK_RELATIVE) < 0) return;
    left -= length;
  }
}

// A spell of sound begins on a new stream. Its first milliseconds are silence, as long
// as a running stream holds when the server asks: the spell's sound keeps the distance
// from its time every other has, and whatever the server does with a new stream's
// first milliseconds (lost, or rewound when another stream comes or goes) touches only
// silence.
void PulseSpeaker::Wake(std::int64_t wokenAtNs) {
  if (pa_context_get_state(context_) != PA_CONTEXT_READY) return;
  const pa_sample_spec format{PA_SAMPLE_FLOAT32NE, speakerRateHz, 1};
  stream_ = pa_stream_new(context_, "Speaker", &format, nullptr);
  if (stream_ == nullptr) return;
  pa_stream_set_state_callback(stream_, StreamChanged, this);
  pa_stream_set_write_callback(stream_, Writable, this);
  const pa_buffer_attr buffer = StreamBuffer();
  if (pa_stream_connect_playback(stream_, nullptr, &buffer, PA_STREAM_NOFLAGS, nullptr, nullptr) <
      0) {
    pa_stream_unref(stream_);
    stream_ = nullptr;
    return;
  }
  playback_.emplace(*clock_, gain_, wokenAtNs, heardUntilNs_);
  leadInFrames_ = pulseLengthFrames - pulseRequestFrames;
  awakeSinceNs_ = clock_->NowNs();
  awake_.store(true);
  ArmSleepAt(audibleUntilNs_.load() + pulseSleepAfterNs);
}

// The spell ends: the stream goes, and the server's sink may rest.
void PulseSpeaker::Sleep() {
  pa_stream_set_write_callback(stream_, nullptr, nullptr);
  pa_stream_set_state_callback(stream_, nullptr, nullptr);
  pa_stream_disconnect(stream_);
  pa_stream_unref(stream_);
  stream_ = nullptr;
  playback_.reset();
  heardUntilNs_ = audibleUntilNs_.load();
  awake_.store(false);
  SpeakerStatistics().openNs.fetch_add(clock_->NowNs() - awakeSinceNs_);
}

void PulseSpeaker::ArmSleepAt(std::int64_t gameNs) {
  const std::int64_t inNs = std::max<std::int64_t>(gameNs - clock_->NowNs(), 0);
  const pa_usec_t at = pa_rtclock_now() + static_cast<pa_usec_t>(inNs / 1000 + 1);
  if (sleepTimer_ == nullptr) {
    sleepTimer_ = pa_context_rttime_new(context_, at, SleepDue, this);
  } else {
    pa_context_rttime_restart(context_, sleepTimer_, at);
  }
}

void PulseSpeaker::SleepDue(pa_mainloop_api* /*api*/, pa_time_event* /*event*/,
                            const timeval* /*time*/, void* self) {
  static_cast<PulseSpeaker*>(self)->LookAtSleep();
}

// Ends the spell once the last audible tone has been heard out. The game thread looks
// at awake_ after it has raised audibleUntilNs_, this after it has lowered awake_: a
// tone placed meanwhile is seen by one of the two.
void PulseSpeaker::LookAtSleep() {
  if (!awake_.load()) return;
  awake_.store(false);
  const std::int64_t sleepAtNs = audibleUntilNs_.load() + pulseSleepAfterNs;
  if (clock_->NowNs() < sleepAtNs) {
    awake_.store(true);
    ArmSleepAt(sleepAtNs);
    return;
  }
  Sleep();
}

// Paused, the spell ends at once; the next tone after the pause begins another.
void PulseSpeaker::SetPaused(bool paused) {
  if (mainloop_ == nullptr) return;
  Locked lock(mainloop_);
  paused_ = paused;
  if (paused && awake_.load()) Sleep();
}

void PulseSpeaker::TonePlaced(int frequency, std::int64_t endNs) {
  if (frequency >= silentFromHz) return;
  std::int64_t seen = audibleUntilNs_.load();
  while (endNs > seen && !audibleUntilNs_.compare_exchange_weak(seen, endNs)) {
  }
  if (awake_.load() || mainloop_ == nullptr) return;
  const std::int64_t wokenAtNs = clock_->NowNs();
  Locked lock(mainloop_);
  if (!awake_.load() && !paused_) Wake(wokenAtNs);
}

}  // namespace zentrik
#endif
