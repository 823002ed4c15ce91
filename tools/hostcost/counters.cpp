#include "counters.h"

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/sdl/speaker.h"
#include "platform/tone.h"
#include "platform/tone_synth.h"

namespace zentrik {

std::int64_t ClockNs(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}
std::int64_t MonotonicNs() { return ClockNs(CLOCK_MONOTONIC); }

// Processor time of every thread of a process, from the scheduler's own accounting.
std::int64_t ProcessCpuNs(int pid) {
  std::int64_t total = 0;
  std::error_code error;
  const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
  for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
    std::ifstream stat(task.path() / "schedstat");
    std::int64_t ns = 0;
    if (stat >> ns) total += ns;
  }
  return total;
}

// Voluntary context switches: each one a thread going to sleep, so as many wake-ups.
// The whole process's count includes the threads that have ended.
std::int64_t WakeUps(int who) {
  rusage usage{};
  getrusage(who, &usage);
  return usage.ru_nvcsw;
}

// The ball's pixel steps are silent 0.3-tick pauses: the median time from one to the
// next (with no other tone between) over the stretch is the ball's time per pixel as
// the game really ran.
double MsPerPixel(std::int64_t fromGameNs, std::int64_t toGameNs) {
  const std::vector<ToneRecord> tones = ToneLog();
  std::vector<double> spacings;
  for (std::size_t i = 1; i < tones.size(); ++i) {
    const ToneRecord& a = tones[i - 1];
    const ToneRecord& b = tones[i];
    const auto isPause = [](const ToneRecord& t) { return t.frequency == 30000 && t.steps == 10; };
    if (isPause(a) && isPause(b) && a.startNs >= fromGameNs && b.startNs < toGameNs) {
      spacings.push_back(static_cast<double>(b.startNs - a.startNs) * 1e-6);
    }
  }
  if (spacings.empty()) return 0;
  std::nth_element(spacings.begin(),
                   spacings.begin() + static_cast<std::ptrdiff_t>(spacings.size() / 2),
                   spacings.end());
  return spacings[spacings.size() / 2];
}

double Percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(
      std::lround(fraction * static_cast<double>(values.size() - 1)))];
}

// The sound of the tones the run placed (the last ones the log keeps), from game time 0,
// as the speaker renders it: 48 000 Hz, mono, 32-bit floats, raw.
bool WriteToneSound(const char* path) {
  const std::vector<ToneRecord> tones = ToneLog();
  if (tones.empty()) return false;
  const ToneSynth synth(48000);
  std::vector<float> samples(static_cast<std::size_t>(synth.SampleAtNs(tones.back().endNs)) +
                             48000);
  synth.Render(tones, 0, samples);
  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr) return false;
  const bool written =
      std::fwrite(samples.data(), sizeof(float), samples.size(), file) == samples.size();
  return std::fclose(file) == 0 && written;
}

void PrintSpeakerOpenings() {
  const SpeakerCounts& speaker = SpeakerStatistics();
  const std::uint64_t openings = speaker.openings.load();
  std::printf(
      "speaker: %llu openings, first buffer %.1f ms after the tone (worst %.1f ms), %llu cut; "
      "open %.1f s of the run\n",
      static_cast<unsigned long long>(openings),
      openings > 0
          ? static_cast<double>(speaker.firstBufferNs.load()) * 1e-6 / static_cast<double>(openings)
          : 0.0,
      static_cast<double>(speaker.worstFirstBufferNs.load()) * 1e-6,
      static_cast<unsigned long long>(speaker.cutOpenings.load()),
      static_cast<double>(speaker.openNs.load()) * 1e-9);
}

}  // namespace zentrik
