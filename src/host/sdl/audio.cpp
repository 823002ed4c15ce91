// The speaker on an SDL audio device. The callback replays the tone timeline a fixed
// latency behind the game clock; the device's own pace never reaches the game. When the
// device runs fast or slow against the clock (a dummy or disk driver, a sound card's
// crystal), the replay is put back on the clock only where the speaker is silent.
#include "host/sdl/audio.h"

#include <SDL.h>

#include "platform/tone.h"
#include "platform/tone_synth.h"

namespace zentrik {
namespace {
constexpr int sampleRateHz = 48000;
constexpr int bufferFrames = 512;
constexpr std::int64_t latencyNs = 30'000'000;
constexpr std::int64_t driftToleranceNs = 2'000'000;
// The replay needs only the tones around its position.
constexpr std::size_t toneLogTones = 1024;

struct Playback {
  GameClock* clock = nullptr;
  TonePlayback replay{sampleRateHz, latencyNs, driftToleranceNs};
};

// Runs on the audio device's thread.
void FillBuffer(void* userData, Uint8* stream, int bytes) {
  auto& playback = *static_cast<Playback*>(userData);
  const auto frames = static_cast<std::size_t>(bytes) / sizeof(float);
  playback.replay.Fill(playback.clock->NowNs(),
                       std::span<float>(reinterpret_cast<float*>(stream), frames));
}

}  // namespace

struct SdlAudio::State : Playback {};

SdlAudio::~SdlAudio() { Close(); }

bool SdlAudio::Open(GameClock& clock) {
  SetToneLogLimit(toneLogTones);
  Close();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  state_ = new State;
  state_->clock = &clock;
  SDL_AudioSpec wanted{};
  wanted.freq = sampleRateHz;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 1;
  wanted.samples = bufferFrames;
  wanted.callback = FillBuffer;
  wanted.userdata = static_cast<Playback*>(state_);
  SDL_AudioSpec obtained{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (device_ == 0) {
    delete state_;
    state_ = nullptr;
    return false;
  }
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudio::Close() {
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);
    device_ = 0;
  }
  delete state_;
  state_ = nullptr;
}

void SdlAudio::SetPaused(bool paused) {
  if (device_ != 0) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

}  // namespace zentrik
