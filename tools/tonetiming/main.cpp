// Plays silent 0.3-tick pauses in a row on the real game clock, as the game's pixel
// steps do, and reports how well the waiting rule keeps time: the mean period against
// the ideal 10 steps, the drift after the last call, the lateness of each release
// against the release the queue computed, the late appends and the processor used. It
// runs with the scheduling the SDL host asks for its game thread, and says what it got.
//
//   zentrik_tonetiming                 35 000 calls, 10 minutes
//   zentrik_tonetiming --seconds 60    a shorter run
//   zentrik_tonetiming --count 1000
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "host/clock/game_clock.h"
#ifdef ZENTRIK_GAME_THREAD_PRIORITY
#include "host/sdl/thread_priority.h"
#endif
#include "platform/machine.h"
#include "platform/tone.h"

namespace zentrik {
namespace {

// Real time and nothing else: no window, no keys.
class ClockHost final : public Host {
 public:
  std::int64_t NowNs() override { return clock.NowNs(); }
  void SleepUntilNs(std::int64_t timeNs) override { clock.SleepUntilNs(timeNs); }
  void WaitNextFrame() override { clock.SleepUntilNs(FrameTimeNs(FrameAfterNs(clock.NowNs()))); }
  void IdleForKey(bool) override { clock.SleepUntilNs(clock.NowNs() + 100'000); }
  bool QuitRequested() override { return false; }
  GameClock clock;
};

double ProcessorSeconds() {
  timespec used{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
  return static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) * 1e-9;
}

double Percentile(std::vector<std::int64_t> values, double fraction) {
  if (values.empty()) return 0;
  const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(index),
                   values.end());
  return static_cast<double>(values[index]) * 1e-6;
}

int Run(long calls) {
#ifdef ZENTRIK_GAME_THREAD_PRIORITY
  // Scheduled as the game thread is, so that the figures are the game's.
  std::printf("scheduling           %s\n", RaiseThreadPriority().c_str());
#endif
  ClockHost host;
  MachineScope machine(host);
  std::vector<std::int64_t> returns;
  std::vector<std::int64_t> lateness;
  returns.reserve(static_cast<std::size_t>(calls));
  lateness.reserve(static_cast<std::size_t>(calls));
  const double processorBefore = ProcessorSeconds();
  for (long call = 0; call < calls; ++call) {
    const std::int64_t calledNs = host.NowNs();
    PlayTone(30000, 0.3);
    const std::int64_t returnedNs = host.NowNs();
    const std::int64_t releaseNs = LastToneReleaseNs();
    returns.push_back(returnedNs);
    if (releaseNs > calledNs) lateness.push_back(returnedNs - releaseNs);
  }
  const double processorUsed = ProcessorSeconds() - processorBefore;

  const double idealPeriodMs = static_cast<double>(StepOffsetNs(10)) * 1e-6;
  // From the fourth call on, the queue is full and every call waits one period.
  const std::size_t first = std::min<std::size_t>(3, returns.size() - 1);
  const std::size_t periods = returns.size() - 1 - first;
  const double spanMs = static_cast<double>(returns.back() - returns[first]) * 1e-6;
  const double meanMs = periods > 0 ? spanMs / static_cast<double>(periods) : 0;
  const double driftMs = spanMs - idealPeriodMs * static_cast<double>(periods);
  const double elapsedS = static_cast<double>(returns.back() - returns.front()) * 1e-9;
  std::printf("calls                %ld (%.1f s)\n", calls, elapsedS);
  std::printf("mean period          %.6f ms (ideal %.6f ms)\n", meanMs, idealPeriodMs);
  std::printf("drift after last     %+.3f ms\n", driftMs);
  std::printf(
      "release lateness     p50 %.3f ms, p99 %.3f ms, p99.9 %.3f ms, max %.3f ms (%zu waits)\n",
      Percentile(lateness, 0.5), Percentile(lateness, 0.99), Percentile(lateness, 0.999),
      Percentile(lateness, 1.0), lateness.size());
  std::printf("late appends         %lld (%.3f %%)\n", static_cast<long long>(LateAppendCount()),
              100.0 * static_cast<double>(LateAppendCount()) / static_cast<double>(calls));
  std::printf("processor            %.3f s, %.2f %% of a core\n", processorUsed,
              elapsedS > 0 ? 100.0 * processorUsed / elapsedS : 0);
  return 0;
}

}  // namespace
}  // namespace zentrik

int main(int argc, char** argv) {
  long calls = 35000;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--count") == 0) {
      calls = std::atol(argv[i + 1]);
    } else if (std::strcmp(argv[i], "--seconds") == 0) {
      calls = static_cast<long>(std::atof(argv[i + 1]) * 1e9 /
                                static_cast<double>(zentrik::StepOffsetNs(10)));
    } else {
      std::fprintf(stderr, "usage: %s [--count N | --seconds S]\n", argv[0]);
      return 2;
    }
  }
  if (calls < 5) calls = 5;
  return zentrik::Run(calls);
}
