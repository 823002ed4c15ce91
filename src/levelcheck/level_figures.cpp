/*
 * Condenses level reports into figures for a single level or a stretch of levels, and measures how
 * alike two levels are. The stretch functions pick reports by their level number, so the order of
 * the list does not matter and absent levels are passed over. For likeness, both records are
 * decoded into plain grids, then one is laid over the other in every mirroring and shift allowed,
 * keeping the best scores.
 */
#include "levelcheck/level_figures.h"

#include <algorithm>

#include "levelcheck/check_cycle.h"
#include "levels/brick_field.h"

namespace zentrik {

// Takes a copy, so sorting leaves the caller's order alone. An even count gives the upper of the
// two middle values: 1, 2, 3, 4 gives 3.
int MedianOf(std::vector<int> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Sums the raw counts instead of averaging per level, so a level with many returns weighs more in
// the ratios taken from the result. Both ends of the range are included.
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

// A percentage: 3 long moves in 12 returns give 25.
double LongShare(const BatDemand& demand) {
  return demand.returns > 0 ? 100.0 * demand.longMoves / demand.returns : 0.0;
}

double MedianOf(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// More than half of the launch rows must buy it: of nine, 5 is enough (10 > 9) and 4 is not (8 <
// 9).
bool BoughtOnLevel(int launchRows) { return 2 * launchRows > launchRowCount; }

PrizeLevels StretchPrizes(const std::vector<LevelReport>& reports, int first, int last,
                          PrizeCounts LevelReport::*player) {
  PrizeLevels levels;
  for (const auto& r : reports) {
    if (r.level < first || r.level > last) continue;
    // The member pointer selects which player's counts are read, held key or tapping.
    const PrizeCounts& counts = r.*player;
    levels.threeBalls += BoughtOnLevel(counts.threeBallRows) ? 1 : 0;
    levels.barrier += BoughtOnLevel(counts.barrierRows) ? 1 : 0;
    levels.life += BoughtOnLevel(counts.lifeRows) ? 1 : 0;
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

namespace zentrik {

double StretchMedianSeconds(const std::vector<LevelReport>& reports, int level) {
  // Integer division finds the first level of the stretch: if stretchLength were 10, level 17
  // would give 16 / 10 * 10 + 1 = 11.
  const int first = (level - 1) / stretchLength * stretchLength + 1;
  std::vector<double> medians;
  for (const auto& r : reports) {
    if (r.level >= first && r.level < first + stretchLength) medians.push_back(r.medianSeconds);
  }
  return MedianOf(medians);
}

bool IsRestLevel(const std::vector<LevelReport>& reports, const LevelReport& report) {
  return report.medianSeconds <= restShare * StretchMedianSeconds(reports, report.level);
}

namespace {

// A level's cells by field row 0..9 (top first) and column 0..11 (left first).
using Cells = std::array<std::array<int, 12>, 10>;

// No walls are set on the field, so only the record's own cells are compared. Field rows count the
// other way: grid row 0 reads field row 11, grid row 9 reads field row 2.
Cells CellsOf(const std::string& record) {
  BrickField field{};
  DecodeLevelRecord(record, field, checkPlayer);
  Cells cells{};
  for (int row = 0; row < 10; ++row) {
    for (int column = 0; column < 12; ++column)
      cells[row][column] = field[checkPlayer][column + 2][11 - row];
  }
  return cells;
}

int Occupied(const Cells& cells) {
  int count = 0;
  for (const auto& row : cells)
    count += static_cast<int>(std::count_if(row.begin(), row.end(), [](int v) { return v != 0; }));
  return count;
}

// How level b is laid over level a: mirrored left to right, top to bottom, and moved.
struct Placing {
  bool leftRight, topBottom;
  int dRow, dColumn;
};

// A level's cells and how many of them hold something.
struct CountedCells {
  Cells cells;
  int occupied;
};

Likeness Laid(const CountedCells& levelA, const CountedCells& levelB, const Placing& p) {
  const Cells& a = levelA.cells;
  const Cells& b = levelB.cells;
  int both = 0, differ = 0, kept = 0;
  for (int row = 0; row < 10; ++row) {
    for (int column = 0; column < 12; ++column) {
      // Works backwards from the target cell: undo the move, then the mirroring. With leftRight
      // and dColumn 1, column 3 gives c = 2 and reads column 9 of b.
      const int r = row - p.dRow, c = column - p.dColumn;
      const bool inside = r >= 0 && r < 10 && c >= 0 && c < 12;
      const int v = inside ? b[p.topBottom ? 9 - r : r][p.leftRight ? 11 - c : c] : 0;
      // Overlap asks only that both cells hold something; differ also counts two bricks of unlike
      // kind.
      both += v != 0 && a[row][column] != 0 ? 1 : 0;
      differ += v != a[row][column] ? 1 : 0;
      kept += v != 0 ? 1 : 0;
    }
  }
  // Bricks of b moved off the field differ from what a has there.
  differ += levelB.occupied - kept;
  const int either = levelA.occupied + levelB.occupied - both;
  // With 30 and 40 bricks, 20 of them shared, either is 50 and the overlap 0.4; 12 differing cells
  // of the 120 give 0.9 identical. Two empty levels give 0 and 1.
  return {either > 0 ? double(both) / either : 0.0, 1.0 - differ / 120.0};
}

}  // namespace

Likeness LikenessOf(const std::string& recordA, const std::string& recordB) {
  const Cells cellsA = CellsOf(recordA), cellsB = CellsOf(recordB);
  const CountedCells a{cellsA, Occupied(cellsA)}, b{cellsB, Occupied(cellsB)};
  Likeness best;
  // Bit 0 mirrors left to right and bit 1 top to bottom, so 3 does both.
  for (int mirror = 0; mirror < 4; ++mirror) {
    for (int dRow = -likenessShift; dRow <= likenessShift; ++dRow) {
      for (int dColumn = -likenessShift; dColumn <= likenessShift; ++dColumn) {
        const Placing placing{(mirror & 1) != 0, (mirror & 2) != 0, dRow, dColumn};
        const Likeness laid = Laid(a, b, placing);
        // Each score keeps its own maximum, so the two may come from different placings.
        best.overlap = std::max(best.overlap, laid.overlap);
        best.identical = std::max(best.identical, laid.identical);
      }
    }
  }
  return best;
}

}  // namespace zentrik
