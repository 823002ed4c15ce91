/*
 * Condenses the reports of single levels into figures for a range of levels, both ends included.
 * The stretch functions select by the level number in the report, not by its position, so a range
 * reaching past the last level simply pools fewer reports.
 */
#include "level_figures.h"

#include <algorithm>

namespace zentrik {

int MedianOf(std::vector<int> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

BatDemand StretchDemand(const std::vector<LevelReport>& reports, int first, int last) {
  BatDemand pooled;
  for (const auto& r : reports) {
    if (r.level >= first && r.level <= last) pooled.Add(r.demand);
  }
  return pooled;
}

double RowsPerReturn(const BatDemand& demand) {
  return demand.returns > 0 ? double(demand.rows) / demand.returns : 0.0;
}

double LongShare(const BatDemand& demand) {
  return demand.returns > 0 ? 100.0 * demand.longMoves / demand.returns : 0.0;
}

// A strict majority in whole numbers: of nine launch rows, 5 are enough (10 > 9) and 4 are not (8
// < 9).
bool BoughtOnLevel(int launchRows) { return 2 * launchRows > launchRowCount; }

PrizeLevels StretchPrizes(const std::vector<LevelReport>& reports, int first, int last) {
  PrizeLevels levels;
  for (const auto& r : reports) {
    if (r.level < first || r.level > last) continue;
    levels.threeBalls += BoughtOnLevel(r.threeBallRows) ? 1 : 0;
    levels.barrier += BoughtOnLevel(r.barrierRows) ? 1 : 0;
    levels.life += BoughtOnLevel(r.lifeRows) ? 1 : 0;
  }
  return levels;
}

int StretchMedian(const std::vector<LevelReport>& reports, int first, int last) {
  std::vector<int> medians;
  for (const auto& r : reports) {
    if (r.level >= first && r.level <= last) medians.push_back(r.medianCycles);
  }
  return MedianOf(medians);
}

}  // namespace zentrik
