#pragma once
// The level check for players: every level of a set played by the perfect bat from the
// nine launch rows, one line of figures a level, as `zentrik --check-levels` prints them.
// Needs an installed machine (a headless host is enough).
#include <cstdio>
#include <string>
#include <vector>

#include "levelcheck/level_check.h"

namespace zentrik {

// "level  2: does not clear from launch rows 3 (shuttle), 4 (orbit); 1.2 min median, ..."
std::string ClearingLine(const LevelReport& report);
// Checks every record, prints its line to `out` and, when some level does not clear from
// every launch row, a last line naming them and their rows. 0 when all clear, else 1.
int PrintLevelChecks(const std::vector<std::string>& records, std::FILE* out);

}  // namespace zentrik
