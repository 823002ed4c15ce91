#pragma once
// The speaker's sound, rendered from the tone timeline: a square wave of period
// floor(1 193 180 / f) / 1 193 180 s per tone (an odd divisor is high for (d+1)/2 counts
// and low for (d-1)/2), its phase kept across gapless tones of the same divisor, tones of
// 20 000 Hz and more silent. Every transition, tone starts and ends included, is placed
// at its exact time as a band-limited step, so that no alias of the harmonics above half
// the sample rate is heard. Rendering is a pure function of the timeline, so any stretch
// of samples can be rendered on its own (the audio device) or all at once (a WAV file).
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

  std::int64_t SampleAtNs(std::int64_t ns) const;   // the sample sounding at ns (rounded down)
  std::int64_t NsOfSample(std::int64_t sample) const;  // rounded down

 private:
  void RenderBlock(std::span<const ToneRecord> tones, std::int64_t firstSample,
                   std::span<float> out) const;
  std::int64_t rateHz_;
};

}  // namespace zentrik
