#pragma once
// The one-voice tone generator, which is also the game's only clock. Tones are timed
// in steps of 2048 / 1 193 182 s on one global step grid; PlayTone waits by the
// waiting rule and returns while its tone sounds.
#include <cstddef>
#include <cstdint>
#include <source_location>
#include <span>
#include <vector>

#include "platform/numbers.h"

namespace zentrik {

void PlayTone(double frequency, double durationTicks,
              std::source_location where = std::source_location::current());

// The game's pause: a tone too high to hear, waited on like any other, so that pauses
// and sounds keep one pace.
inline constexpr int silentPauseHz = 30000;
void SilentPause(double durationTicks,
                 std::source_location where = std::source_location::current());

// --- The step grid and its constants --------------------------------------------------

// A tone step is 2048 periods of the PC timer's 1 193 182 Hz input clock.
inline constexpr std::int64_t timerInputHz = 1193182;
inline constexpr std::int64_t countsPerStep = 2048;
// The speaker divisor of a frequency counts at 1 193 180 Hz.
inline constexpr std::int64_t speakerClockHz = 1193180;
// Tones at or above this frequency cannot be heard and are rendered as silence.
inline constexpr int silentFromHz = 20000;

// Game-clock nanoseconds from the grid origin to the start of step `step` (step >= 0).
constexpr std::int64_t StepOffsetNs(std::int64_t step) {
  constexpr std::int64_t nsPerBlock = countsPerStep * 1'000'000'000;  // timerInputHz steps
  return (step / timerInputHz) * nsPerBlock + (step % timerInputHz) * nsPerBlock / timerInputHz;
}

// D = d x 22 rounded half to even (at most 65535), N = D + floor(D / 2) (at most 65535).
constexpr int ToneSteps(double durationTicks) {
  long d = RoundHalfEven(durationTicks * 22);
  if (d > 65535) d = 65535;
  long n = d + d / 2;
  return static_cast<int>(n > 65535 ? 65535 : n);
}

constexpr int SpeakerDivisor(int frequency) { return static_cast<int>(speakerClockHz / frequency); }

static_assert(ToneSteps(0.03) == 1 && ToneSteps(0.05) == 1 && ToneSteps(0.1) == 3);
static_assert(ToneSteps(0.2) == 6 && ToneSteps(0.3) == 10 && ToneSteps(0.5) == 16);
static_assert(ToneSteps(1) == 33 && ToneSteps(0) == 0 && ToneSteps(65535) == 65535);
static_assert(StepOffsetNs(1) == 1716418 && StepOffsetNs(timerInputHz) == 2048'000'000'000);
static_assert(StepOffsetNs(10) / 1000 == 17164);  // one 0.3-tick pause: 17.164 ms
static_assert(SpeakerDivisor(1000) == 1193 && SpeakerDivisor(30000) == 39);

// --- The tone timeline ----------------------------------------------------------------

// One tone as it was placed on the timeline. Times are on the game clock; `startStep`
// counts steps of the global grid since the machine was installed.
struct ToneRecord {
  std::int64_t startStep = 0;
  std::int64_t startNs = 0;
  std::int64_t endNs = 0;
  // The start of the run of gapless tones of the same divisor this tone belongs to: the
  // square wave keeps its phase from there.
  std::int64_t phaseStartNs = 0;
  int frequency = 0;
  int steps = 0;
};

// The tones placed since the machine was installed (or the last ones kept, when bounded).
std::vector<ToneRecord> ToneLog();
// Copies, in order, the tones that end at or after fromNs and start before toNs; returns
// how many were copied (at most out.size(), the earliest first). Never allocates.
std::size_t CopyTones(std::int64_t fromNs, std::int64_t toNs, std::span<ToneRecord> out);
// Bounds the tone log to about this many of the latest tones (the audio renderer needs
// only the last few). Kept across machines; unbounded unless set.
void SetToneLogLimit(std::size_t tones);

// Requests that came less than one step after the previous tone had ended and were
// placed right after it all the same.
std::int64_t LateAppendCount();
// Every PlayTone call so far (for the key reader's idle detection).
std::uint64_t ToneRequestCount();
// The release time that the last PlayTone computed by the waiting rule (for timing).
std::int64_t LastToneReleaseNs();

// The waiting rule as a pure decision. `pending` are the tones not yet ended at `nowNs`,
// in order; the result is the earliest time at or after nowNs at which fewer than two
// tones wait to start and the sounding tone, if any, has fewer than two steps left.
std::int64_t ToneReleaseNs(std::span<const ToneRecord> pending, std::int64_t nowNs,
                           std::int64_t gridOriginNs);

}  // namespace zentrik
