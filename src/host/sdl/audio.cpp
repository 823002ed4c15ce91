// The speaker on an SDL audio device. The callback replays the tone timeline a fixed
// latency behind the game clock; the device's own pace never reaches the game. When the
// device runs fast or slow against the clock (a dummy or disk driver, a sound card's
// crystal), the replay is put back on the clock only where the speaker is silent. A
// keeper thread closes the device in long silences and opens it for the next tone.
#include "host/sdl/audio.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>

#include "platform/tone.h"
#include "platform/tone_synth.h"

namespace zentrik {
namespace {
constexpr int sampleRateHz = 48000;
// A buffer of 21 ms: the sound server asks for a quarter of it at a time, each request a
// wake-up of the device's thread; the replay's latency must stay above a buffer.
constexpr int bufferFrames = 1024;
constexpr std::int64_t latencyNs = 30'000'000;
static_assert(latencyNs > std::int64_t{bufferFrames} * 1'000'000'000 / sampleRateHz + 5'000'000,
              "the replay runs further behind the clock than a buffer lasts");
// The last audible sample is rendered a latency after its time, then waits in the
// device's buffer and the sound server's (each about a buffer) before it is heard.
static_assert(SdlAudio::sleepAfterNs >
                  latencyNs + 4 * std::int64_t{bufferFrames} * 1'000'000'000 / sampleRateHz,
              "the device closes well after the last audible tone has been heard");
constexpr std::int64_t driftToleranceNs = 2'000'000;
// The replay needs only the tones around its position.
constexpr std::size_t toneLogTones = 1024;

struct Playback {
  GameClock* clock = nullptr;
  float gain = 1.0f;  // the loudness chosen on the command line
  TonePlayback replay{sampleRateHz, latencyNs, driftToleranceNs};
  bool started = false;           // a buffer has been filled
  std::int64_t wokenAtNs = 0;     // when the tone that opened the device was placed
  std::int64_t heardUntilNs = 0;  // tones ended by then were played by the device before
};

void NoteLongest(std::atomic<std::int64_t>& longest, std::int64_t ns) {
  std::int64_t seen = longest.load();
  while (ns > seen && !longest.compare_exchange_weak(seen, ns)) {
  }
}

// The first buffer of an opening: how long after the tone that asked for the device it
// came, and whether in time to play everything since the last device closed.
void NoteFirstBuffer(Playback& playback, std::int64_t nowNs) {
  playback.started = true;
  SpeakerCounts& counts = SpeakerStatistics();
  counts.openings.fetch_add(1);
  const std::int64_t waitedNs = nowNs - playback.wokenAtNs;
  counts.firstBufferNs.fetch_add(waitedNs);
  NoteLongest(counts.worstFirstBufferNs, waitedNs);
  if (!playback.replay.SilentBefore(playback.heardUntilNs, nowNs)) counts.cutOpenings.fetch_add(1);
}

// Runs on the audio device's thread.
void FillBuffer(void* userData, Uint8* stream, int bytes) {
  auto& playback = *static_cast<Playback*>(userData);
  const auto frames = static_cast<std::size_t>(bytes) / sizeof(float);
  const std::span<float> samples(reinterpret_cast<float*>(stream), frames);
  const std::int64_t nowNs = playback.clock->NowNs();
  if (!playback.started) NoteFirstBuffer(playback, nowNs);
  playback.replay.Fill(nowNs, samples);
  if (playback.gain != 1.0f) {
    for (float& sample : samples) sample *= playback.gain;
  }
}

}  // namespace

struct SdlAudio::State : Playback {};

SpeakerCounts& SpeakerStatistics() {
  static SpeakerCounts counts;
  return counts;
}

SdlAudio::~SdlAudio() { Close(); }

bool SdlAudio::Open(GameClock& clock, int volumePercent) {
  SetToneLogLimit(toneLogTones);
  Close();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  clock_ = &clock;
  gain_ = static_cast<float>(volumePercent) / 100.0f;
  const std::int64_t nowNs = clock.NowNs();
  heardUntilNs_ = nowNs;
  if (!OpenDevice(nowNs)) return false;
  SDL_PauseAudioDevice(device_, 0);
  std::lock_guard lock(mutex_);
  open_ = true;
  running_ = true;
  audibleUntilNs_ = nowNs;
  keeper_ = std::thread([this] { KeepDevice(); });
  return true;
}

void SdlAudio::Close() {
  {
    std::lock_guard lock(mutex_);
    running_ = false;
  }
  changed_.notify_all();
  if (keeper_.joinable()) keeper_.join();
  CloseDevice();
  open_ = false;
}

bool SdlAudio::OpenDevice(std::int64_t wokenAtNs) {
  state_ = new State;
  state_->clock = clock_;
  state_->gain = gain_;
  state_->wokenAtNs = wokenAtNs;
  state_->heardUntilNs = heardUntilNs_;
  SDL_AudioSpec wanted{};
  wanted.freq = sampleRateHz;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 1;
  wanted.samples = bufferFrames;
  wanted.callback = FillBuffer;
  wanted.userdata = static_cast<Playback*>(state_);
  SDL_AudioSpec obtained{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  openedAtNs_ = clock_->NowNs();
  if (device_ != 0) return true;
  delete state_;
  state_ = nullptr;
  return false;
}

void SdlAudio::CloseDevice() {
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    SpeakerStatistics().openNs.fetch_add(clock_->NowNs() - openedAtNs_);
  }
  delete state_;
  state_ = nullptr;
}

// The keeper thread: opens the device when an audible tone is wanted and closes it once
// the last audible tone has been heard out (or at once while the game is paused).
void SdlAudio::KeepDevice() {
  std::unique_lock lock(mutex_);
  while (running_) {
    const std::int64_t closeAtNs = audibleUntilNs_ + sleepAfterNs;
    if (wanted_ && !open_) {
      wanted_ = false;
      const std::int64_t wokenAtNs = wokenAtNs_;
      lock.unlock();
      const bool opened = OpenDevice(wokenAtNs);
      lock.lock();
      open_ = opened;
      wanted_ = false;  // tones placed meanwhile are played by the device just opened
      if (opened) SDL_PauseAudioDevice(device_, paused_ ? 1 : 0);
    } else if (open_ && (paused_ || clock_->NowNs() >= closeAtNs)) {
      open_ = false;
      heardUntilNs_ = audibleUntilNs_;
      lock.unlock();
      CloseDevice();
      lock.lock();
    } else if (open_) {
      changed_.wait_for(lock, std::chrono::nanoseconds(closeAtNs - clock_->NowNs()));
    } else {
      changed_.wait(lock, [this] { return wanted_ || !running_; });
    }
  }
}

void SdlAudio::SetPaused(bool paused) {
  std::lock_guard lock(mutex_);
  paused_ = paused;
  if (open_) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
  changed_.notify_all();
}

void SdlAudio::TonePlaced(int frequency, std::int64_t endNs) {
  if (frequency >= silentFromHz) return;
  std::lock_guard lock(mutex_);
  audibleUntilNs_ = std::max(audibleUntilNs_, endNs);
  if (!open_ && running_ && !wanted_) {
    wanted_ = true;
    wokenAtNs_ = clock_->NowNs();
    changed_.notify_all();
  }
}

}  // namespace zentrik
