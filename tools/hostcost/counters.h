// What zentrik_hostcost reads its figures from: the clocks, a process's processor time
// and wake-ups, the ball's time per pixel from the tone log, a percentile of a list, and
// the speaker's sound and openings.
#pragma once

#include <time.h>

#include <cstdint>
#include <vector>

namespace zentrik {

std::int64_t ClockNs(clockid_t clock);
std::int64_t MonotonicNs();

// Processor time of every thread of a process, from the scheduler's own accounting.
std::int64_t ProcessCpuNs(int pid);

// Voluntary context switches of RUSAGE_SELF or RUSAGE_THREAD: each one a thread going to
// sleep, so as many wake-ups. The whole process's count includes the threads that have
// ended.
std::int64_t WakeUps(int who);

// The ball's time per pixel, in ms, between two moments of the game's clock.
double MsPerPixel(std::int64_t fromGameNs, std::int64_t toGameNs);

// The value at `fraction` (0 to 1) of the sorted values, 0 for none.
double Percentile(std::vector<double> values, double fraction);

// Writes what the tones placed so far (the last ones the log keeps) sound like, from
// game time 0, as the speaker renders them: 48 000 Hz, mono, 32-bit floats, raw.
bool WriteToneSound(const char* path);

// Prints one line on the speaker's openings so far (SpeakerStatistics).
void PrintSpeakerOpenings();

}  // namespace zentrik
