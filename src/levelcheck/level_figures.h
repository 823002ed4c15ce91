#pragma once
// Figures of a whole level set from the level check's reports, by stretch of ten levels:
// the bat's demand, the prizes the coin-seeking player buys and the length of play.
#include <array>
#include <string>
#include <vector>

#include "levelcheck/level_check.h"

namespace zentrik {

inline constexpr int stretchLength = 10;

// The median of the values (the upper one of an even count); 0 when there are none.
int MedianOf(std::vector<int> values);
double MedianOf(std::vector<double> values);

// Returns, rows moved and long moves of the perfect bat, pooled over levels first..last.
BatDemand StretchDemand(const std::vector<LevelReport>& reports, int first, int last);
double RowsPerReturn(const BatDemand& demand);
double LongShare(const BatDemand& demand);  // in per cent

// A prize counts as bought on a level when the coin-seeking player buys it from most
// launch rows.
bool BoughtOnLevel(int launchRows);

// Levels first..last on which three balls, the barrier and the extra life are bought, by
// the player that holds the key down or by the one that taps.
struct PrizeLevels {
  int threeBalls = 0, barrier = 0, life = 0;
};
PrizeLevels StretchPrizes(const std::vector<LevelReport>& reports, int first, int last,
                          PrizeCounts LevelReport::*player = &LevelReport::held);

// The median of the levels' median ball cycles, levels first..last.
int StretchMedian(const std::vector<LevelReport>& reports, int first, int last);

// A rest level: its median length in seconds is at most this share of the median of the
// level medians of its stretch of ten.
inline constexpr double restShare = 0.6;
double StretchMedianSeconds(const std::vector<LevelReport>& reports, int level);
bool IsRestLevel(const std::vector<LevelReport>& reports, const LevelReport& report);

// How alike two levels are: the share of the cells occupied in either that are occupied
// in both, and the share of the field's 120 cells that hold the same (kind or nothing) in
// both; each the best over the second level mirrored left to right, top to bottom, both
// or neither, and shifted by up to two rows and columns (cells shifted in from outside
// are empty, bricks shifted off the field differ).
struct Likeness {
  double overlap = 0, identical = 0;
};
inline constexpr int likenessShift = 2;
Likeness LikenessOf(const std::string& recordA, const std::string& recordB);

}  // namespace zentrik
