#pragma once
// The speaker's sound, rendered from the tone timeline: a square wave of period
// floor(1 193 180 / f) / 1 193 180 s per tone (an odd divisor is high for (d+1)/2 counts
// and low for (d-1)/2), its phase kept across gapless tones of the same divisor, tones of
// 20 000 Hz and more silent. Every transition, tone starts and ends included, is placed
// at its exact time as a band-limited step, so that no alias of the harmonics above half
// the sample rate is heard. Rendering is a pure function of the timeline, so any stretch
// of samples can be rendered on its own (the audio device) or all at once (a WAV file).
#include <array>
#include <cstdint>
#include <span>

#include "platform/tone.h"

namespace zentrik {

class ToneSynth {
 public:
  // Half the length of a band-limited step: a transition reaches this many samples
  // to either side.
  static constexpr int tailSamples = 16;
  // The square wave swings between +amplitude and -amplitude; silence is 0.
  static constexpr float amplitude = 0.5f;

  explicit ToneSynth(int sampleRateHz);

  // out[i] = sample firstSample + i of the timeline; sample n sounds at game time
  // n / sampleRateHz s. `tones` in order, as from ToneLog or CopyTones.
  void Render(std::span<const ToneRecord> tones, std::int64_t firstSample,
              std::span<float> out) const;
  // True when nothing audible (no tone under 20 000 Hz, no step's tail) reaches the
  // samples fromSample..toSample.
  bool Silent(std::span<const ToneRecord> tones, std::int64_t fromSample,
              std::int64_t toSample) const;

  std::int64_t SampleAtNs(std::int64_t ns) const;      // the sample sounding at ns (rounded down)
  std::int64_t NsOfSample(std::int64_t sample) const;  // rounded down

 private:
  void RenderBlock(std::span<const ToneRecord> tones, std::int64_t firstSample,
                   std::span<float> out) const;
  std::int64_t rateHz_;
};

// Replays the machine's tone timeline on an audio device that asks for buffers at its
// own pace: each buffer continues the previous one sample for sample, a fixed latency
// behind the game clock. When the device runs fast or slow against the clock by more
// than a tolerance, the position is put back on the clock, but only where the speaker is
// silent on both sides of the jump, so that no tone is shortened or cut and nothing
// clicks. Used from the device's thread; never allocates.
class TonePlayback {
 public:
  TonePlayback(int sampleRateHz, std::int64_t latencyNs, std::int64_t toleranceNs);
  // Fills `out` with the timeline's samples for a buffer asked for at game time nowNs.
  void Fill(std::int64_t nowNs, std::span<float> out);
  // True when nothing audible sounds on the timeline after game time fromNs (tones that
  // ended by then aside) before the first sample of a buffer asked for at nowNs: a
  // device opened for a tone then plays it from its beginning.
  bool SilentBefore(std::int64_t fromNs, std::int64_t nowNs);
  // The timeline sample the next buffer begins with.
  std::int64_t NextSample() const { return nextSample_; }
  // How many times the position was put back on the clock.
  std::int64_t Corrections() const { return corrections_; }

 private:
  std::size_t Tones(std::int64_t fromSample, std::int64_t toSample);

  static constexpr std::size_t maxTones = 256;
  ToneSynth synth_;
  std::int64_t latencySamples_;
  std::int64_t toleranceSamples_;
  bool started_ = false;
  std::int64_t nextSample_ = 0;
  std::int64_t corrections_ = 0;
  std::array<ToneRecord, maxTones> tones_{};
};

}  // namespace zentrik
