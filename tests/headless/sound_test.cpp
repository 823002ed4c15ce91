// The speaker's sound as the headless host renders it: tone lengths to the sample, the
// pitch of the speaker's divisor, and aliases of the band-limited synthesis.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "host/headless/headless_host.h"
#include "platform/machine.h"
#include "platform/tone.h"
#include "platform/tone_synth.h"

namespace zentrik {
namespace {

constexpr int rateHz = 48000;

void Fft(std::vector<std::complex<double>>& a) {
  const std::size_t n = a.size();
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (std::size_t length = 2; length <= n; length <<= 1) {
    const double angle = -2 * std::numbers::pi / static_cast<double>(length);
    const std::complex<double> unit(std::cos(angle), std::sin(angle));
    for (std::size_t i = 0; i < n; i += length) {
      std::complex<double> w(1);
      for (std::size_t k = 0; k < length / 2; ++k) {
        const auto u = a[i + k], v = a[i + k + length / 2] * w;
        a[i + k] = u + v;
        a[i + k + length / 2] = u - v;
        w *= unit;
      }
    }
  }
}

struct Spectrum {
  double fundamentalDb;  // against the ideal square wave's fundamental
  double worstAliasDb;   // against the measured fundamental
  double worstAliasHz;
};

// A steady tone's spectrum through a Blackman-Harris window: every peak that is not a
// harmonic below half the sample rate is an alias.
Spectrum Analyse(int frequency) {
  HeadlessHost host;
  MachineScope machine(host);
  PlayTone(frequency, 60);  // 3.4 s
  const std::vector<float> samples = host.RenderSamples(rateHz);
  constexpr std::size_t size = 1 << 17;
  std::vector<std::complex<double>> bins(size);
  const std::size_t offset = rateHz / 2;
  for (std::size_t i = 0; i < size; ++i) {
    const double x = 2 * std::numbers::pi * static_cast<double>(i) / size;
    const double window =
        0.35875 - 0.48829 * std::cos(x) + 0.14128 * std::cos(2 * x) - 0.01168 * std::cos(3 * x);
    bins[i] = samples[offset + i] * window;
  }
  Fft(bins);
  const double binHz = static_cast<double>(rateHz) / size;
  const double pitchHz = static_cast<double>(speakerClockHz) / SpeakerDivisor(frequency);
  const auto near = [&](double hz, double target) { return std::abs(hz - target) < 8 * binHz; };
  double fundamental = 0, worstAlias = 0, worstAliasHz = 0;
  for (std::size_t k = 1; k < size / 2; ++k) {
    const double hz = static_cast<double>(k) * binHz;
    const double magnitude = std::abs(bins[k]);
    if (near(hz, pitchHz)) {
      fundamental = std::max(fundamental, magnitude);
      continue;
    }
    const double harmonic = std::round(hz / pitchHz);
    if (near(hz, harmonic * pitchHz)) continue;  // harmonic 0 is the offset of an odd divisor
    if (magnitude > worstAlias) {
      worstAlias = magnitude;
      worstAliasHz = hz;
    }
  }
  // The window's gain at a bin's centre: 0.35875 * size; an ideal square wave of
  // amplitude a has a fundamental of 4a/pi, half of it in each of +f and -f.
  const double ideal = 4 * ToneSynth::amplitude / std::numbers::pi / 2 * 0.35875 * size;
  return Spectrum{20 * std::log10(fundamental / ideal), 20 * std::log10(worstAlias / fundamental),
                  worstAliasHz};
}

TEST(SoundTest, AliasesStayBelowSixtyDecibels) {
  const int pitches[] = {50,    440,   1000,  3000,  7000,  8000, 8500,
                         10000, 12000, 15000, 17000, 19000, 19245};
  for (int frequency : pitches) {
    const Spectrum spectrum = Analyse(frequency);
    std::printf("%6d Hz: fundamental %+5.2f dB, worst alias %6.1f dB at %.0f Hz\n", frequency,
                spectrum.fundamentalDb, spectrum.worstAliasDb, spectrum.worstAliasHz);
    EXPECT_LE(spectrum.worstAliasDb, -60) << frequency;
    EXPECT_GE(spectrum.fundamentalDb, -3.5) << frequency;
    EXPECT_LE(spectrum.fundamentalDb, 1) << frequency;
  }
}

TEST(SoundTest, ToneLastsItsStepsToTheSampleAtTheDivisorsPitch) {
  HeadlessHost host;
  MachineScope machine(host);
  PlayTone(1000, 0.5);
  const std::string path = ::testing::TempDir() + "zentrik-tone.wav";
  ASSERT_TRUE(host.RenderWav(path, rateHz));
  std::FILE* file = std::fopen(path.c_str(), "rb");
  ASSERT_NE(file, nullptr);
  std::fseek(file, 44, SEEK_SET);
  std::vector<double> samples;
  for (int low = std::fgetc(file), high = std::fgetc(file); high != EOF;
       low = std::fgetc(file), high = std::fgetc(file)) {
    samples.push_back(static_cast<std::int16_t>(low | (high << 8)) / 32767.0);
  }
  std::fclose(file);
  std::remove(path.c_str());

  const ToneRecord tone = ToneLog().front();
  EXPECT_EQ(tone.steps, 16);
  // The sound: from the first to the last sample above a quarter of the amplitude.
  std::size_t first = 0, last = 0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    if (std::abs(samples[i]) > ToneSynth::amplitude / 2) {
      if (first == 0) first = i;
      last = i;
    }
  }
  const double expectedStart = static_cast<double>(tone.startNs) * rateHz * 1e-9;
  const double expectedLength = 16.0 * countsPerStep / timerInputHz * rateHz;  // 1318.2
  EXPECT_NEAR(static_cast<double>(first), expectedStart, 1.0);
  EXPECT_NEAR(static_cast<double>(last + 1 - first), expectedLength, 1.0);
  // The pitch: rising crossings of zero, interpolated, over the whole tone.
  std::vector<double> rises;
  for (std::size_t i = first + 1; i <= last; ++i) {
    if (samples[i - 1] < 0 && samples[i] >= 0) {
      rises.push_back(static_cast<double>(i - 1) + samples[i - 1] / (samples[i - 1] - samples[i]));
    }
  }
  ASSERT_GE(rises.size(), 20u);
  const double periodSamples =
      (rises.back() - rises.front()) / static_cast<double>(rises.size() - 1);
  EXPECT_NEAR(rateHz / periodSamples, 1000.15, 0.3);
  std::printf("1000 Hz for 0.5 ticks: %zu samples (%.1f expected), %.2f Hz\n", last + 1 - first,
              expectedLength, rateHz / periodSamples);
}

TEST(SoundTest, SilentTonesAreExactSilenceAndNearbyTonesSpillNothing) {
  HeadlessHost host;
  MachineScope machine(host);
  PlayTone(30000, 1);
  PlayTone(20000, 1);
  const std::vector<float> samples = host.RenderSamples(rateHz);
  for (float sample : samples) ASSERT_EQ(sample, 0.0f);
}

TEST(SoundTest, PhaseRunsOnAcrossTonesOfTheSameDivisor) {
  // Two gapless 1000 Hz tones sound like one: no step at the boundary, so the samples
  // equal those of one tone of both lengths.
  std::vector<float> joined, single;
  {
    HeadlessHost host;
    MachineScope machine(host);
    PlayTone(1000, 0.5);
    PlayTone(1000, 0.5);
    joined = host.RenderSamples(rateHz);
  }
  {
    HeadlessHost host;
    MachineScope machine(host);
    PlayTone(1000, 1);  // 33 steps, one more than both
    single = host.RenderSamples(rateHz);
  }
  // 32 steps are 2636 samples; the last 16 before the end feel the end's step.
  ASSERT_GE(joined.size(), 2600u);
  for (std::size_t i = 0; i < 2600; ++i) ASSERT_NEAR(joined[i], single[i], 1e-6) << i;
}

TEST(SoundTest, WavFileHoldsTheRenderedSamplesAcrossItsPieces) {
  // A WAV is written a piece of 65 536 samples at a time; tones that cross the seams
  // must come out exactly as when the whole timeline is rendered at once.
  HeadlessHost host;
  MachineScope machine(host);
  for (int i = 0; i < 60; ++i) {
    PlayTone(200 + 37 * i, 1.3);
    if (i % 7 == 0) host.SleepUntilNs(host.NowNs() + 40'000'000);
  }
  const std::vector<float> samples = host.RenderSamples(rateHz);
  ASSERT_GT(samples.size(), 3u * 65536);
  const std::string path = ::testing::TempDir() + "zentrik-sound-pieces.wav";
  ASSERT_TRUE(host.RenderWav(path, rateHz));
  std::FILE* file = std::fopen(path.c_str(), "rb");
  ASSERT_NE(file, nullptr);
  std::vector<unsigned char> bytes(44 + 2 * samples.size() + 1);
  const std::size_t length = std::fread(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  std::remove(path.c_str());
  ASSERT_EQ(length, 44 + 2 * samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const auto word = static_cast<std::int16_t>(bytes[44 + 2 * i] | (bytes[45 + 2 * i] << 8));
    ASSERT_EQ(word, std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f)) << i;
  }
}

}  // namespace
}  // namespace zentrik
