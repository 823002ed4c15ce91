#pragma once
// Figures of a whole level set from the level check's reports, by stretch of ten levels:
// the bat's demand, the prizes the coin-seeking player buys and the length of play.
#include <array>
#include <vector>

#include "level_check.h"

namespace zentrik {

inline constexpr int stretchLength = 10;

// The median of the values (the upper one of an even count); 0 when there are none.
int MedianOf(std::vector<int> values);

// Returns, rows moved and long moves of the perfect bat, pooled over levels first..last.
BatDemand StretchDemand(const std::vector<LevelReport>& reports, int first, int last);
double RowsPerReturn(const BatDemand& demand);
double LongShare(const BatDemand& demand);  // in per cent

// A prize counts as bought on a level when the coin-seeking player buys it from most
// launch rows.
bool BoughtOnLevel(int launchRows);

// Levels first..last on which three balls, the barrier and the extra life are bought.
struct PrizeLevels {
  int threeBalls = 0, barrier = 0, life = 0;
};
PrizeLevels StretchPrizes(const std::vector<LevelReport>& reports, int first, int last);

// The median of the levels' median ball cycles, levels first..last.
int StretchMedian(const std::vector<LevelReport>& reports, int first, int last);

}  // namespace zentrik
