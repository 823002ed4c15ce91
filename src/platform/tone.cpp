#include "platform/tone.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <mutex>

#include "platform/errors.h"
#include "platform/host.h"
#include "platform/machine.h"

namespace zentrik {
namespace {

// After a gap of more than this many steps since the last tone ended (a stalled or
// paused machine, or plain silence), the grid is laid anew with a step starting now,
// so that the next tone sounds one step later instead of racing to catch up.
constexpr std::int64_t rebaseAfterSteps = 4;

struct ToneQueue {
  std::mutex mutex;  // guards the log against the audio renderer
  std::vector<ToneRecord> log;
  std::int64_t gridOriginNs = 0;
  bool placedAny = false;
  std::int64_t lateAppends = 0;
  std::int64_t lastReleaseNs = 0;
};

ToneQueue queue;
std::atomic<std::uint64_t> requestCount{0};
std::atomic<std::size_t> logLimit{std::numeric_limits<std::size_t>::max()};

std::int64_t GridNs(std::int64_t originNs, std::int64_t step) {
  return originNs + StepOffsetNs(step);
}

// The first grid step starting after timeNs: the player's next tick.
std::int64_t StepAfter(std::int64_t originNs, std::int64_t timeNs) {
  if (timeNs < originNs) return 0;
  const std::int64_t offset = timeNs - originNs;
  constexpr std::int64_t nsPerBlock = countsPerStep * 1'000'000'000;
  std::int64_t step =
      (offset / nsPerBlock) * timerInputHz + (offset % nsPerBlock) * timerInputHz / nsPerBlock;
  while (GridNs(originNs, step) <= timeNs) ++step;
  return step;
}

// The tones of the log that have not ended at nowNs (at most the last three matter).
std::span<const ToneRecord> PendingTones(std::int64_t nowNs) {
  std::size_t first = queue.log.size();
  while (first > 0 && queue.log[first - 1].endNs > nowNs) --first;
  return std::span<const ToneRecord>(queue.log).subspan(first);
}

void TrimLog() {
  const std::size_t limit = logLimit.load();
  if (queue.log.size() > 2 * limit && limit > 0) {
    queue.log.erase(queue.log.begin(), queue.log.end() - static_cast<std::ptrdiff_t>(limit));
  }
}

// Places a tone of `steps` steps at nowNs and returns it: right after the previous tone
// when it is still sounding or ended less than a step ago, else at the player's next
// tick, the next step of the grid.
ToneRecord PlaceTone(int frequency, int steps, std::int64_t nowNs) {
  std::lock_guard lock(queue.mutex);
  std::int64_t startStep = 0;
  const ToneRecord* previous = queue.log.empty() ? nullptr : &queue.log.back();
  if (previous != nullptr && previous->endNs >= nowNs) {
    startStep = previous->startStep + previous->steps;
  } else if (previous != nullptr && nowNs - previous->endNs < StepOffsetNs(1)) {
    startStep = previous->startStep + previous->steps;
    ++queue.lateAppends;
  } else {
    const std::int64_t lastEndNs = previous != nullptr ? previous->endNs : nowNs;
    const bool stalled = !queue.placedAny || nowNs - lastEndNs > StepOffsetNs(rebaseAfterSteps);
    if (stalled) {
      const std::int64_t passed = StepAfter(queue.gridOriginNs, nowNs) - 1;
      queue.gridOriginNs = nowNs - StepOffsetNs(passed);
    }
    startStep = StepAfter(queue.gridOriginNs, nowNs);
  }
  ToneRecord tone;
  tone.startStep = startStep;
  tone.startNs = GridNs(queue.gridOriginNs, startStep);
  tone.endNs = GridNs(queue.gridOriginNs, startStep + steps);
  tone.frequency = frequency;
  tone.steps = steps;
  const bool continuesPhase = previous != nullptr && previous->endNs == tone.startNs &&
                              SpeakerDivisor(previous->frequency) == SpeakerDivisor(frequency);
  tone.phaseStartNs = continuesPhase ? previous->phaseStartNs : tone.startNs;
  queue.log.push_back(tone);
  queue.placedAny = true;
  TrimLog();
  return tone;
}

// Sleeps until the waiting rule releases the next request, and returns the time it was
// released at. Each decision reads the host's clock once: the rule is computed for one
// "now", and the tone is placed at the time read on waking.
std::int64_t WaitForRelease(Host& host) {
  std::int64_t nowNs = host.NowNs();
  std::int64_t releaseNs = 0;
  {
    std::lock_guard lock(queue.mutex);
    releaseNs = ToneReleaseNs(PendingTones(nowNs), nowNs, queue.gridOriginNs);
    queue.lastReleaseNs = releaseNs;
  }
  while (nowNs < releaseNs) {
    CheckQuit();
    host.SleepUntilNs(releaseNs);
    nowNs = host.NowNs();
  }
  CheckQuit();
  return nowNs;
}

}  // namespace

std::int64_t ToneReleaseNs(std::span<const ToneRecord> pending, std::int64_t nowNs,
                           std::int64_t gridOriginNs) {
  if (pending.empty()) return nowNs;
  if (pending.size() == 1 && nowNs < pending.front().startNs) return nowNs;
  // The earliest moment is in the second-to-last tone (only the last one still waits)
  // or, with one tone, in that tone: when it has one step left.
  const ToneRecord& tone = pending[pending.size() >= 2 ? pending.size() - 2 : 0];
  const std::int64_t oneStepLeftNs = GridNs(gridOriginNs, tone.startStep + tone.steps - 1);
  return std::max(nowNs, oneStepLeftNs);
}

void PlayTone(double frequency, double durationTicks, std::source_location where) {
  CheckQuit();
  requestCount.fetch_add(1, std::memory_order_relaxed);
  const bool durationValid = durationTicks >= 0 && durationTicks < 65535.5;
  if (!(frequency >= 36.5 && frequency <= 32767.5) || !durationValid) {
    RaiseServiceError("Illegal function call", "PlayTone", where);
  }
  const long hertz = RoundHalfEven(frequency);
  if (hertz < 37 || hertz > 32767) RaiseServiceError("Illegal function call", "PlayTone", where);
  const int steps = ToneSteps(durationTicks);

  Host& host = CurrentHost();
  const std::int64_t nowNs = WaitForRelease(host);
  if (steps > 0) {
    const ToneRecord tone = PlaceTone(static_cast<int>(hertz), steps, nowNs);
    host.TonePlaced(tone.frequency, tone.endNs);
  }
}

void SilentPause(double durationTicks, std::source_location where) {
  PlayTone(silentPauseHz, durationTicks, where);
}

std::vector<ToneRecord> ToneLog() {
  std::lock_guard lock(queue.mutex);
  return queue.log;
}

std::size_t CopyTones(std::int64_t fromNs, std::int64_t toNs, std::span<ToneRecord> out) {
  std::lock_guard lock(queue.mutex);
  std::size_t first = queue.log.size();
  while (first > 0 && queue.log[first - 1].endNs >= fromNs) --first;
  std::size_t copied = 0;
  for (std::size_t i = first; i < queue.log.size() && copied < out.size(); ++i) {
    if (queue.log[i].startNs >= toNs) break;
    out[copied++] = queue.log[i];
  }
  return copied;
}

void SetToneLogLimit(std::size_t tones) { logLimit.store(tones); }

std::int64_t LateAppendCount() {
  std::lock_guard lock(queue.mutex);
  return queue.lateAppends;
}

std::uint64_t ToneRequestCount() { return requestCount.load(std::memory_order_relaxed); }

std::int64_t LastToneReleaseNs() {
  std::lock_guard lock(queue.mutex);
  return queue.lastReleaseNs;
}

void ResetTone() {
  std::lock_guard lock(queue.mutex);
  queue.log.clear();
  queue.gridOriginNs = MachineInstalled() ? CurrentHost().NowNs() : 0;
  queue.placedAny = false;
  queue.lateAppends = 0;
  queue.lastReleaseNs = 0;
  requestCount.store(0);
}

}  // namespace zentrik
