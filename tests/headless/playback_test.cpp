// Replaying the tone timeline on a device whose clock runs fast or slow: the replay is
// put back on the game clock only in silence, so every audible sample is heard exactly
// once and nothing clicks.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "host/headless/headless_host.h"
#include "platform/machine.h"
#include "platform/tone.h"
#include "platform/tone_synth.h"

namespace zentrik {
namespace {

constexpr int rateHz = 48000;
constexpr std::size_t bufferFrames = 512;

// Sixty times a sound effect, then a few pauses of play, as the machine's tones; their
// samples as the host renders them.
std::vector<float> PlayEffectsAndPauses(HeadlessHost& host) {
  for (int pass = 0; pass < 60; ++pass) {
    for (int tone = 0; tone < 3; ++tone) PlayTone(800 + 37 * pass + 100 * tone, 0.2);
    for (int pause = 0; pause < 5; ++pause) PlayTone(30000, 0.3);
  }
  return host.RenderSamples(rateHz);
}

std::size_t AudibleSamples(const std::vector<float>& samples) {
  std::size_t audible = 0;
  for (float value : samples) audible += value != 0;
  return audible;
}

TEST(PlaybackTest, DriftIsCorrectedOnlyInSilence) {
  for (double deviceSpeed : {1.05, 0.95, 1.0003}) {
    SCOPED_TRACE(deviceSpeed);
    HeadlessHost host;
    MachineScope machine(host);
    const std::vector<float> reference = PlayEffectsAndPauses(host);

    TonePlayback playback(rateHz, 30'000'000, 2'000'000);
    std::vector<float> buffer(bufferFrames);
    std::map<std::int64_t, int> heard;  // timeline sample -> times it was played
    std::vector<std::int64_t> played;
    const ToneSynth synth(rateHz);
    std::int64_t lastDrift = 0;
    const double bufferNs = 1e9 * bufferFrames / rateHz / deviceSpeed;
    for (int call = 0; call * bufferNs < 1e9 * 10.5; ++call) {
      const auto nowNs = static_cast<std::int64_t>(call * bufferNs) + 30'000'000;
      const std::int64_t first = playback.NextSample();
      playback.Fill(nowNs, buffer);
      lastDrift = playback.NextSample() - static_cast<std::int64_t>(bufferFrames) -
                  (synth.SampleAtNs(nowNs) - rateHz * 30 / 1000);
      if (call > 0 && first != played.back() + 1) {
        // A jump: everything between the two positions was silence.
        for (std::int64_t s = std::min(first, played.back()); s <= std::max(first, played.back());
             ++s) {
          if (s >= 0 && s < static_cast<std::int64_t>(reference.size())) {
            ASSERT_EQ(reference[static_cast<std::size_t>(s)], 0.0f) << "jump over sound at " << s;
          }
        }
      }
      for (std::size_t i = 0; i < bufferFrames; ++i) {
        const std::int64_t sample = first + static_cast<std::int64_t>(i);
        played.push_back(sample);
        if (sample >= 0 && sample < static_cast<std::int64_t>(reference.size())) {
          ASSERT_NEAR(buffer[i], reference[static_cast<std::size_t>(sample)], 1e-6);
          if (reference[static_cast<std::size_t>(sample)] != 0) ++heard[sample];
        }
      }
    }
    EXPECT_EQ(heard.size(), AudibleSamples(reference));  // nothing audible was skipped
    for (const auto& [sample, times] : heard) ASSERT_EQ(times, 1) << sample;  // or repeated
    if (deviceSpeed != 1.0003) {
      EXPECT_GT(playback.Corrections(), 10);
    }
    // Still on the clock at the end, within the tolerance and what one sound drifts.
    EXPECT_LE(std::abs(lastDrift), rateHz * 2 / 1000 + static_cast<std::int64_t>(bufferFrames));
  }
}

// A device opened again by a tone after a silence: its first buffer, asked for some time
// after the tone begins, plays it from its beginning only within the replay's latency
// (less the band-limited step's reach), and SilentBefore tells which. The tone the
// closed device played last is not counted, nor are the pauses between, however many.
TEST(PlaybackTest, AToneThatOpensTheDeviceIsWholeWithinTheLatency) {
  for (int pauses : {5, 300}) {
    SCOPED_TRACE(pauses);
    HeadlessHost host;
    MachineScope machine(host);
    PlayTone(1000, 2);  // played by the device before it closed
    for (int pause = 0; pause < pauses; ++pause) PlayTone(30000, 0.3);
    PlayTone(700, 2);  // opens the device again
    const std::vector<float> reference = host.RenderSamples(rateHz);
    const std::vector<ToneRecord> tones = ToneLog();
    const std::int64_t heardUntilNs = tones.front().endNs;
    const std::int64_t startNs = tones.back().startNs;
    const ToneSynth synth(rateHz);
    struct Opening {
      std::int64_t afterStartNs;
      bool whole;
    };
    for (const Opening& opening :
         {Opening{-100'000'000, true}, Opening{0, true}, Opening{29'600'000, true},
          Opening{29'800'000, false}, Opening{200'000'000, false}}) {
      SCOPED_TRACE(opening.afterStartNs);
      TonePlayback playback(rateHz, 30'000'000, 2'000'000);
      const std::int64_t nowNs = startNs + opening.afterStartNs;
      EXPECT_EQ(playback.SilentBefore(heardUntilNs, nowNs), opening.whole);
      std::vector<float> buffer(bufferFrames);
      playback.Fill(nowNs, buffer);
      const std::int64_t first = playback.NextSample() - static_cast<std::int64_t>(bufferFrames);
      const bool heardFromTheStart = first <= synth.SampleAtNs(startNs) - ToneSynth::tailSamples;
      EXPECT_EQ(heardFromTheStart, opening.whole);
      for (std::size_t i = 0; i < bufferFrames; ++i) {
        const auto sample = static_cast<std::size_t>(first) + i;
        ASSERT_NEAR(buffer[i], sample < reference.size() ? reference[sample] : 0.0f, 1e-6);
      }
    }
  }
}

}  // namespace
}  // namespace zentrik
