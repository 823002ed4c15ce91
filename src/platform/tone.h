#pragma once
// The one-voice tone generator, which is also the game's only clock. Tones are timed
// in steps of 2048 / 1 193 182 s on one global step grid; PlayTone waits by the
// waiting rule and returns while its tone sounds.
#include <source_location>

namespace zentrik {

void PlayTone(double frequency, double durationTicks,
              std::source_location where = std::source_location::current());

}  // namespace zentrik
