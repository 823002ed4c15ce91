#pragma once
// The level check's figures of the level under edit, as the lines of the editor's
// figures column: whether the level clears from all nine launch rows (and which rows
// fail, and how), its median and slowest length in minutes, its prize bricks, the
// longest stretch without a strike and the bat's travel per return.
#include <vector>

#include "editor/edit_screen.h"
#include "levelcheck/level_check.h"

namespace zentrik {

std::vector<FigureLine> FigureLinesOf(const LevelReport& report);
// While the check plays: how many of the nine launch rows it has played.
std::vector<FigureLine> CheckingLines(int rowsPlayed);

}  // namespace zentrik
