// The speaker on an SDL audio device. The callback renders the tone timeline a fixed
// latency behind the game clock; the device's own pace never reaches the game. When the
// device runs fast or slow against the clock (a dummy or disk driver, a sound card's
// crystal), the rendering position is put back on the clock, but only where the
// speaker is silent, so that no tone is cut or clicks.
#include "host/sdl/audio.h"

#include <SDL.h>

#include <array>
#include <cstdlib>

#include "platform/tone.h"
#include "platform/tone_synth.h"

namespace zentrik {
namespace {
constexpr int sampleRateHz = 48000;
constexpr int bufferFrames = 512;
constexpr std::int64_t latencySamples = sampleRateHz * 30 / 1000;
// Drift tolerated before the position is put back: 2 ms.
constexpr std::int64_t driftToleranceSamples = sampleRateHz * 2 / 1000;
// The audio renderer needs only the tones around its position.
constexpr std::size_t toneLogTones = 1024;
constexpr std::size_t tonesPerCallback = 256;

struct Playback {
  GameClock* clock = nullptr;
  ToneSynth synth{sampleRateHz};
  bool started = false;
  std::int64_t nextSample = 0;  // the timeline sample the next callback begins with
  std::array<ToneRecord, tonesPerCallback> tones{};
};

// Runs on the audio device's thread.
void FillBuffer(void* userData, Uint8* stream, int bytes) {
  auto& state = *static_cast<Playback*>(userData);
  auto* out = reinterpret_cast<float*>(stream);
  const auto frames = static_cast<std::size_t>(bytes) / sizeof(float);
  const std::int64_t wanted = state.synth.SampleAtNs(state.clock->NowNs()) - latencySamples;
  if (!state.started) {
    state.nextSample = wanted;
    state.started = true;
  }
  const auto frameCount = static_cast<std::int64_t>(frames);
  const std::int64_t drift = state.nextSample - wanted;
  if (drift > driftToleranceSamples || drift < -driftToleranceSamples) {
    const std::int64_t from = std::min(state.nextSample, wanted);
    const std::int64_t to = std::max(state.nextSample, wanted) + frameCount;
    const std::size_t count = CopyTones(state.synth.NsOfSample(from - ToneSynth::tailSamples - 1),
                                        state.synth.NsOfSample(to + ToneSynth::tailSamples + 1),
                                        state.tones);
    if (state.synth.Silent(std::span(state.tones.data(), count), from, to)) {
      state.nextSample = wanted;
    }
  }
  const std::int64_t first = state.nextSample;
  const std::size_t count =
      CopyTones(state.synth.NsOfSample(first - ToneSynth::tailSamples - 1),
                state.synth.NsOfSample(first + frameCount + ToneSynth::tailSamples + 1),
                state.tones);
  state.synth.Render(std::span<const ToneRecord>(state.tones.data(), count), first,
                     std::span<float>(out, frames));
  state.nextSample += frameCount;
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
