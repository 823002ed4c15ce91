// The speaker on an SDL audio device. The callback replays the tone timeline a fixed
// latency behind the game clock; the device's own pace never reaches the game. A keeper
// thread closes the device in long silences and opens it for the next tone.
#include "host/sdl/audio.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>

#include "platform/tone.h"

namespace zentrik {
namespace {
// A buffer of 21 ms: the sound server asks for a quarter of it at a time, each request a
// wake-up of the device's thread; the replay renders a buffer at once.
constexpr int bufferFrames = speakerMostFrames;
// The last audible sample is rendered a latency after its time, then waits in the
// device's buffer and the sound server's (each about a buffer) before it is heard.
static_assert(speakerSleepAfterNs >
                  speakerLatencyNs + 4 * std::int64_t{bufferFrames} * 1'000'000'000 / speakerRateHz,
              "the device closes well after the last audible tone has been heard");

// Runs on the audio device's thread.
void FillBuffer(void* userData, Uint8* stream, int bytes) {
  const auto frames = static_cast<std::size_t>(bytes) / sizeof(float);
  static_cast<SpeakerPlayback*>(userData)->Render(
      std::span<float>(reinterpret_cast<float*>(stream), frames));
}

}  // namespace

SdlAudio::~SdlAudio() { Close(); }

bool SdlAudio::Open(GameClock& clock, float gain) {
  Close();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  clock_ = &clock;
  gain_ = gain;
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
  playback_ = new SpeakerPlayback(*clock_, gain_, wokenAtNs, heardUntilNs_);
  SDL_AudioSpec wanted{};
  wanted.freq = speakerRateHz;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 1;
  wanted.samples = bufferFrames;
  wanted.callback = FillBuffer;
  wanted.userdata = playback_;
  SDL_AudioSpec obtained{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  openedAtNs_ = clock_->NowNs();
  if (device_ != 0) return true;
  delete playback_;
  playback_ = nullptr;
  return false;
}

void SdlAudio::CloseDevice() {
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    SpeakerStatistics().openNs.fetch_add(clock_->NowNs() - openedAtNs_);
  }
  delete playback_;
  playback_ = nullptr;
}

// The keeper thread: opens the device when an audible tone is wanted and closes it once
// the last audible tone has been heard out (or at once while the game is paused).
void SdlAudio::KeepDevice() {
  std::unique_lock lock(mutex_);
  while (running_) {
    const std::int64_t closeAtNs = audibleUntilNs_ + speakerSleepAfterNs;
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
