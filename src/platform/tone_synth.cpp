#include "platform/tone_synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace zentrik {
namespace {

constexpr int phasesPerSample = 256;
constexpr int stepTableSize = 2 * ToneSynth::tailSamples * phasesPerSample + 1;
// The step's low-pass: a Kaiser-windowed sinc cut off at this fraction of the sample
// rate (20.9 kHz at 48 kHz). It keeps 19.2 kHz within 1.5 dB and puts everything from
// half the sample rate up so far down that no alias of any pitch comes within 70 dB
// of its fundamental.
constexpr double cutoffPerSample = 0.435;
constexpr double kaiserBeta = 6.2;
constexpr std::int64_t nsPerSecond = 1'000'000'000;

double BesselI0(double x) {
  double sum = 1, term = 1;
  for (int k = 1; k < 40; ++k) {
    term *= (x / (2 * k)) * (x / (2 * k));
    sum += term;
  }
  return sum;
}

// The band-limited unit step, B(y) for y = -16..16 samples around the transition.
const std::array<float, stepTableSize>& StepTable() {
  static const std::array<float, stepTableSize> table = [] {
    std::vector<double> impulse(stepTableSize);
    const double half = ToneSynth::tailSamples;
    for (int i = 0; i < stepTableSize; ++i) {
      const double y = static_cast<double>(i) / phasesPerSample - half;
      const double arg = 2 * cutoffPerSample * y;
      const double sinc = y == 0 ? 1 : std::sin(std::numbers::pi * arg) / (std::numbers::pi * arg);
      const double r = y / half;
      const double window =
          BesselI0(kaiserBeta * std::sqrt(std::max(0.0, 1 - r * r))) / BesselI0(kaiserBeta);
      impulse[i] = sinc * window;
    }
    std::array<float, stepTableSize> steps{};
    std::vector<double> integral(stepTableSize, 0.0);
    for (int i = 1; i < stepTableSize; ++i) {
      integral[i] = integral[i - 1] + 0.5 * (impulse[i - 1] + impulse[i]);
    }
    for (int i = 0; i < stepTableSize; ++i) {
      steps[i] = static_cast<float>(integral[i] / integral[stepTableSize - 1]);
    }
    return steps;
  }();
  return table;
}

double StepAt(const std::array<float, stepTableSize>& table, double y) {
  const double position = (y + ToneSynth::tailSamples) * phasesPerSample;
  if (position <= 0) return 0;
  if (position >= stepTableSize - 1) return 1;
  const auto index = static_cast<int>(position);
  const double fraction = position - index;
  return table[index] + (table[index + 1] - table[index]) * fraction;
}

bool Audible(const ToneRecord& tone) { return tone.frequency < silentFromHz; }

struct Wave {
  double divisor;
  double highCounts;
};

Wave WaveOf(const ToneRecord& tone) {
  const int divisor = SpeakerDivisor(tone.frequency);
  // The high half of an odd period is the longer one: the division is meant to be whole.
  const int highHalf = (divisor + 1) / 2;
  return Wave{static_cast<double>(divisor), static_cast<double>(highHalf)};
}

// Timer counts from the tone's phase start to ns.
double CountsAt(const ToneRecord& tone, std::int64_t ns) {
  return static_cast<double>(ns - tone.phaseStartNs) * speakerClockHz / nsPerSecond;
}

// The level from ns on (ns inside the tone).
double LevelFrom(const ToneRecord& tone, std::int64_t ns) {
  if (!Audible(tone)) return 0;
  const Wave wave = WaveOf(tone);
  return std::fmod(CountsAt(tone, ns), wave.divisor) < wave.highCounts ? ToneSynth::amplitude
                                                                       : -ToneSynth::amplitude;
}

// The level just before the tone's end.
double LevelAtEnd(const ToneRecord& tone) {
  if (!Audible(tone)) return 0;
  const Wave wave = WaveOf(tone);
  const double m = std::fmod(CountsAt(tone, tone.endNs), wave.divisor);
  return (m > 0 && m <= wave.highCounts) ? ToneSynth::amplitude : -ToneSynth::amplitude;
}

struct Edge {
  double sample;  // position, in samples from the block's first
  double jump;
};

constexpr int blockSamples = 256;
constexpr int maxEdges = 1024;

// The stretch of the timeline that reaches one block of samples: the block itself and
// a step's tail to either side, with positions measured in samples from its first.
struct Reach {
  std::int64_t firstSample;
  std::int64_t fromNs;
  std::int64_t toNs;
  double rateHz;

  double PositionOfNs(double ns) const {
    return (ns * rateHz - static_cast<double>(firstSample) * nsPerSecond) / nsPerSecond;
  }
};

// The level at the start of a block's reach and every transition within it, in order.
struct BlockEdges {
  double level = 0;
  std::array<Edge, maxEdges> edges;
  int count = 0;

  void Add(double position, double jump) {
    if (jump != 0 && count < maxEdges) edges[count++] = Edge{position, jump};
  }
};

// The transitions of the square wave inside a tone, within the reach.
void AddWaveEdges(const ToneRecord& tone, const Reach& reach, BlockEdges& block) {
  if (!Audible(tone)) return;
  const Wave wave = WaveOf(tone);
  const double firstCount = CountsAt(tone, std::max(tone.startNs, reach.fromNs));
  const double lastCount = CountsAt(tone, std::min(tone.endNs, reach.toNs));
  const double phaseStart = reach.PositionOfNs(static_cast<double>(tone.phaseStartNs));
  const double samplesPerCount = reach.rateHz / speakerClockHz;
  for (double period = std::floor(firstCount / wave.divisor) * wave.divisor; period <= lastCount;
       period += wave.divisor) {
    const double fall = period + wave.highCounts;
    const double rise = period + wave.divisor;
    if (fall > firstCount && fall < lastCount) {
      block.Add(phaseStart + fall * samplesPerCount, -2 * ToneSynth::amplitude);
    }
    if (rise > firstCount && rise < lastCount) {
      block.Add(phaseStart + rise * samplesPerCount, 2 * ToneSynth::amplitude);
    }
  }
}

// Tone i's start, its wave and its end, as far as they fall in the reach. A tone that
// follows another without a gap starts from that tone's last level; one that is followed
// without a gap hands its level on instead of falling silent.
void AddToneEdges(std::span<const ToneRecord> tones, std::size_t i, const Reach& reach,
                  BlockEdges& block) {
  const ToneRecord& tone = tones[i];
  const bool followsPrevious = i > 0 && tones[i - 1].endNs == tone.startNs;
  const bool followedByNext = i + 1 < tones.size() && tones[i + 1].startNs == tone.endNs;
  if (tone.startNs <= reach.fromNs) {
    block.level = LevelFrom(tone, reach.fromNs);
  } else {
    const double before = followsPrevious ? LevelAtEnd(tones[i - 1]) : 0;
    block.Add(reach.PositionOfNs(static_cast<double>(tone.startNs)),
              LevelFrom(tone, tone.startNs) - before);
  }
  AddWaveEdges(tone, reach, block);
  if (!followedByNext && tone.endNs < reach.toNs) {
    block.Add(reach.PositionOfNs(static_cast<double>(tone.endNs)), -LevelAtEnd(tone));
  }
}

// Each sample: the level of the transitions long past, plus the band-limited steps of
// those within reach.
void MixEdges(const BlockEdges& block, std::span<float> out) {
  const auto& table = StepTable();
  double level = block.level;
  int settled = 0, reached = 0;
  for (std::size_t n = 0; n < out.size(); ++n) {
    const auto position = static_cast<double>(n);
    while (reached < block.count &&
           block.edges[reached].sample < position + ToneSynth::tailSamples) {
      ++reached;
    }
    while (settled < reached && block.edges[settled].sample <= position - ToneSynth::tailSamples) {
      level += block.edges[settled++].jump;
    }
    double value = level;
    for (int e = settled; e < reached; ++e) {
      value += block.edges[e].jump * StepAt(table, position - block.edges[e].sample);
    }
    out[n] = static_cast<float>(value);
  }
}

// The first tone that has not ended by timeNs (tones in order, so their ends are too).
std::size_t FirstEndingAfter(std::span<const ToneRecord> tones, std::size_t from,
                             std::int64_t timeNs) {
  while (from < tones.size() && tones[from].endNs <= timeNs) ++from;
  return from;
}

}  // namespace

ToneSynth::ToneSynth(int sampleRateHz) : rateHz_(sampleRateHz) { StepTable(); }

std::int64_t ToneSynth::SampleAtNs(std::int64_t ns) const {
  const std::int64_t scaled = ns * rateHz_;
  return scaled >= 0 ? scaled / nsPerSecond : -((-scaled + nsPerSecond - 1) / nsPerSecond);
}

std::int64_t ToneSynth::NsOfSample(std::int64_t sample) const {
  const std::int64_t scaled = sample * nsPerSecond;
  return scaled >= 0 ? scaled / rateHz_ : -((-scaled + rateHz_ - 1) / rateHz_);
}

bool ToneSynth::Silent(std::span<const ToneRecord> tones, std::int64_t fromSample,
                       std::int64_t toSample) const {
  const std::int64_t fromNs = NsOfSample(fromSample - tailSamples - 1);
  const std::int64_t toNs = NsOfSample(toSample + tailSamples + 1);
  for (const ToneRecord& tone : tones) {
    if (Audible(tone) && tone.endNs >= fromNs && tone.startNs <= toNs) return false;
  }
  return true;
}

void ToneSynth::Render(std::span<const ToneRecord> tones, std::int64_t firstSample,
                       std::span<float> out) const {
  // Blocks go forward in time, so the tones that ended before a block's reach are
  // passed once and never looked at again: the cost grows with tones plus samples.
  const auto byEnd = [](const ToneRecord& tone, std::int64_t ns) { return tone.endNs <= ns; };
  const std::int64_t startNs = NsOfSample(firstSample - tailSamples - 1);
  std::size_t first = static_cast<std::size_t>(
      std::lower_bound(tones.begin(), tones.end(), startNs, byEnd) - tones.begin());
  for (std::size_t done = 0; done < out.size(); done += blockSamples) {
    const std::size_t length = std::min<std::size_t>(blockSamples, out.size() - done);
    const std::int64_t blockFirst = firstSample + static_cast<std::int64_t>(done);
    first = FirstEndingAfter(tones, first, NsOfSample(blockFirst - tailSamples - 1));
    RenderBlock(tones.subspan(first), blockFirst, out.subspan(done, length));
  }
}

void ToneSynth::RenderBlock(std::span<const ToneRecord> tones, std::int64_t firstSample,
                            std::span<float> out) const {
  const auto count = static_cast<std::int64_t>(out.size());
  const Reach reach{firstSample, NsOfSample(firstSample - tailSamples - 1),
                    NsOfSample(firstSample + count + tailSamples + 1) + 1,
                    static_cast<double>(rateHz_)};
  BlockEdges block;
  for (std::size_t i = 0; i < tones.size() && tones[i].startNs < reach.toNs; ++i) {
    if (tones[i].endNs > reach.fromNs) AddToneEdges(tones, i, reach, block);
  }
  MixEdges(block, out);
}

TonePlayback::TonePlayback(int sampleRateHz, std::int64_t latencyNs, std::int64_t toleranceNs)
    : synth_(sampleRateHz),
      latencySamples_(synth_.SampleAtNs(latencyNs)),
      toleranceSamples_(synth_.SampleAtNs(toleranceNs)) {}

std::size_t TonePlayback::Tones(std::int64_t fromSample, std::int64_t toSample) {
  return CopyTones(synth_.NsOfSample(fromSample - ToneSynth::tailSamples - 1),
                   synth_.NsOfSample(toSample + ToneSynth::tailSamples + 1), tones_);
}

bool TonePlayback::SilentBefore(std::int64_t fromNs, std::int64_t nowNs) {
  // From the first sample whose step tails no tone ended by fromNs reaches.
  std::int64_t from = synth_.SampleAtNs(fromNs) + ToneSynth::tailSamples + 2;
  const std::int64_t to = (started_ ? nextSample_ : synth_.SampleAtNs(nowNs) - latencySamples_) - 1;
  while (from <= to) {
    const std::size_t found = Tones(from, to);
    const std::span<const ToneRecord> tones(tones_.data(), found);
    if (!synth_.Silent(tones, from, to)) return false;
    if (found < maxTones) return true;
    // More tones than a buffer holds: on from the last one copied (tones last a step).
    from = synth_.SampleAtNs(tones.back().startNs);
  }
  return true;
}

void TonePlayback::Fill(std::int64_t nowNs, std::span<float> out) {
  const auto count = static_cast<std::int64_t>(out.size());
  const std::int64_t wanted = synth_.SampleAtNs(nowNs) - latencySamples_;
  if (!started_) {
    nextSample_ = wanted;
    started_ = true;
  }
  const std::int64_t drift = nextSample_ - wanted;
  if (drift > toleranceSamples_ || drift < -toleranceSamples_) {
    // Skipping ahead leaves out the samples between; going back sounds them again:
    // either is inaudible only when all of them, and the buffer after, are silent.
    const std::int64_t from = std::min(nextSample_, wanted);
    const std::int64_t to = std::max(nextSample_, wanted) + count;
    const std::size_t found = Tones(from, to);
    if (synth_.Silent(std::span<const ToneRecord>(tones_.data(), found), from, to)) {
      nextSample_ = wanted;
      ++corrections_;
    }
  }
  const std::size_t found = Tones(nextSample_, nextSample_ + count);
  synth_.Render(std::span<const ToneRecord>(tones_.data(), found), nextSample_, out);
  nextSample_ += count;
}

}  // namespace zentrik
