// levelcheck: plays every level of a level file with the game's own ball cycle, with a
// perfect bat and with a coin-seeking player, prints how each level plays, what it asks
// of the bat, which prizes it gives and the difficulty curve, and can draw the levels as
// PNG pictures and a contact sheet of all of them.
//
//   levelcheck [--file Zentrik.dat] [--titles levels.txt] [--rows]
//              [--png DIR] [--sheet FILE.png]
//
// Exit status 1 when a record is not 60 characters or a level cannot be cleared.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "host/headless/headless_host.h"
#include "host/png/png_writer.h"
#include "level_sheet.h"
#include "levelcheck/level_check.h"
#include "levelcheck/level_figures.h"
#include "platform/errors.h"
#include "platform/machine.h"

namespace {

using namespace zentrik;

struct Options {
  std::string file = "Zentrik.dat";
  std::string titles;
  std::string pngDir;
  std::string sheet;
  bool rows = false;
};

Options ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "levelcheck: %s needs a value\n", arg.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    if (arg == "--file") options.file = value();
    else if (arg == "--titles") options.titles = value();
    else if (arg == "--png") options.pngDir = value();
    else if (arg == "--sheet") options.sheet = value();
    else if (arg == "--rows") options.rows = true;
    else {
      std::fprintf(stderr,
                   "usage: levelcheck [--file Zentrik.dat] [--titles levels.txt] [--rows] "
                   "[--png DIR] [--sheet FILE.png]\n");
      std::exit(2);
    }
  }
  return options;
}

// The "= title" lines of the level grids, in order.
std::vector<std::string> ReadTitles(const std::string& path) {
  std::vector<std::string> titles;
  if (path.empty()) return titles;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.starts_with("=")) {
      const auto start = line.find_first_not_of(' ', 1);
      titles.push_back(start == std::string::npos ? "" : line.substr(start));
    }
  }
  return titles;
}

std::string TitleOf(const std::vector<std::string>& titles, int level) {
  if (level < 1 || level > static_cast<int>(titles.size())) return "";
  return titles[level - 1];
}

void PrintTable(const std::vector<LevelReport>& reports, const std::vector<std::string>& titles,
                bool rows) {
  int peak = 1;
  for (const auto& r : reports) peak = std::max(peak, r.medianCycles);
  std::printf("%-5s %-30s %4s %3s %3s %3s %3s %5s %5s %5s %3s %3s %3s %-5s %s\n", "level", "title",
              "str", "S", "P", "H", "G", "min", "med", "max", "orb", "trp", "rel", "clear",
              "median");
  for (const auto& r : reports) {
    int relaunches = 0;
    for (int i = 1; i <= launchRowCount; ++i)
      relaunches = std::max(relaunches, r.run[i].relaunches);
    const int bar = (r.medianCycles * 30 + peak - 1) / peak;
    std::printf("%5d %-30.30s %4d %3d %3d %3d %3d %5d %5d %5d %3d %3d %3d %-5s %s%s\n", r.level,
                TitleOf(titles, r.level).c_str(), r.strikes, r.stone, r.prize, r.hard, r.green,
                r.minCycles, r.medianCycles, r.maxCycles, r.orbitLaunches, r.shuttleLaunches,
                relaunches, r.clearable ? "yes" : "NO", std::string(bar, '#').c_str(),
                IsRestLevel(reports, r) ? "  (breather)" : "");
    if (rows) {
      std::printf("      by bat row:");
      for (int row = firstLaunchRow; row <= lastLaunchRow; ++row) {
        const ClearRun& run = r.run[row - 2];
        std::printf(" %d:%d%s", row, run.cycles,
                    run.relaunches > 0 ? ("+" + std::to_string(run.relaunches) + "r").c_str() : "");
      }
      std::printf("\n");
    }
  }
}

void PrintDemandSummary(const std::vector<LevelReport>& reports) {
  std::printf("bat demand by stretch (returns, rows per return, returns of %d rows or more):\n",
              BatDemand::longMove);
  for (int first = 1; first <= static_cast<int>(reports.size()); first += stretchLength) {
    const BatDemand d = StretchDemand(reports, first, first + stretchLength - 1);
    std::printf("  levels %2d-%2d: %6d returns, %.2f rows, %4.1f %%\n", first,
                first + stretchLength - 1, d.returns, RowsPerReturn(d), LongShare(d));
  }
  const BatDemand start = StretchDemand(reports, 1, 10), end = StretchDemand(reports, 41, 50);
  std::printf("levels 41-50 against 1-10: rows per return %.2f times, long returns %.2f times\n",
              RowsPerReturn(start) > 0 ? RowsPerReturn(end) / RowsPerReturn(start) : 0.0,
              LongShare(start) > 0 ? LongShare(end) / LongShare(start) : 0.0);
}

void PrintPrizeSummary(const std::vector<LevelReport>& reports) {
  std::printf(
      "prizes bought by the coin-seeking player from most launch rows, by stretch "
      "(three balls, barrier, extra life; levels with fewer than three prize bricks):\n");
  const int count = static_cast<int>(reports.size());
  for (int first = 1; first <= count; first += stretchLength) {
    const int last = first + stretchLength - 1;
    const PrizeLevels bought = StretchPrizes(reports, first, last);
    int fewPrizes = 0;
    for (const auto& r : reports) fewPrizes += r.level >= first && r.level <= last && r.prize < 3;
    std::printf("  levels %2d-%2d: %2d %2d %2d; %d\n", first, last, bought.threeBalls,
                bought.barrier, bought.life, fewPrizes);
  }
  const PrizeLevels all = StretchPrizes(reports, 1, count);
  std::printf("  all levels:   %2d %2d %2d\n", all.threeBalls, all.barrier, all.life);
}

void PrintLengthSummary(const std::vector<LevelReport>& reports) {
  int longest = 0, slowest = 0;
  for (const auto& r : reports) {
    longest = std::max(longest, r.medianCycles);
    slowest = std::max(slowest, r.maxCycles);
  }
  std::printf("longest median: %d ball cycles; slowest launch row: %d ball cycles\n", longest,
              slowest);
  std::printf("median of the level medians by stretch:");
  for (int first = 1; first <= static_cast<int>(reports.size()); first += stretchLength) {
    std::printf(" %d", StretchMedian(reports, first, first + stretchLength - 1));
  }
  std::printf("\n");
}

// The bat's demand and the coin-seeking player, level by level: returns to the bat and
// rows per return of the perfect bat; coins released and caught over the nine launch
// rows, and from how many launch rows each prize is bought (L long bat, T three balls,
// W barrier, H extra life).
void PrintPrizeTable(const std::vector<LevelReport>& reports, bool rows) {
  std::printf("\n%-5s %4s %5s %4s | %3s %4s %4s %2s %2s %2s %2s %5s %4s %4s %3s\n", "level", "ret",
              "rows", ">=4%", "P", "rel", "got", "L", "T", "W", "H", "cyc", "lost", "late", "stl");
  for (const auto& r : reports) {
    int released = 0, caught = 0, lost = 0, late = 0, stalled = 0;
    std::vector<int> cycles;
    for (int i = 1; i <= launchRowCount; ++i) {
      const PrizeRun& p = r.prizeRun[i];
      released += p.released;
      caught += p.caught;
      lost += p.ballsLost;
      late += p.lateReturns;
      stalled += p.stalled ? 1 : 0;
      cycles.push_back(p.cycles);
    }
    std::printf("%5d %4d %5.2f %4.1f | %3d %4d %4d %2d %2d %2d %2d %5d %4d %4d %3d\n", r.level,
                r.demand.returns, RowsPerReturn(r.demand), LongShare(r.demand), r.prize, released,
                caught, r.held.longBatRows, r.held.threeBallRows, r.held.barrierRows,
                r.held.lifeRows, MedianOf(cycles), lost, late, stalled);
    if (!rows) continue;
    std::printf("      by bat row:");
    for (int row = firstLaunchRow; row <= lastLaunchRow; ++row) {
      const PrizeRun& p = r.prizeRun[row - 2];
      std::printf(" %d:%d/%d%s%s%s%s", row, p.caught, p.released, p.longBat ? "L" : "",
                  p.threeBalls ? "T" : "", p.barrier ? "W" : "",
                  p.lives > 0 ? std::string(p.lives, 'H').c_str() : "");
    }
    std::printf("\n");
  }
}

// What a player feels, level by level. The perfect bat: the median length in minutes, the
// longest stretch without a strike (median and worst launch row) and the median
// last-brick hunt, in seconds; the length against the median of its stretch. The
// coin-seeking player holding the key (held) and tapping it (tap): the median minute of
// the last coin held and the median gap from it to the end of the turn, in minutes, and
// from how many launch rows the tapping player buys each prize.
void PrintFeelTable(const std::vector<LevelReport>& reports) {
  std::printf("\n%-5s %5s %5s %5s %5s %5s | %5s %5s | %5s %5s %2s %2s %2s %2s\n", "level", "min",
              "quiet", "worst", "hunt", "share", "coin", "gap", "tcoin", "tgap", "L", "T", "W",
              "H");
  for (const auto& r : reports) {
    const double stretch = StretchMedianSeconds(reports, r.level);
    std::printf("%5d %5.2f %5.1f %5.1f %5.1f %5.2f | %5.2f %5.2f | %5.2f %5.2f %2d %2d %2d %2d%s\n",
                r.level, r.medianSeconds / 60, r.medianQuiet, r.maxQuiet, r.medianHunt,
                stretch > 0 ? r.medianSeconds / stretch : 0.0, r.held.lastCoin / 60,
                r.held.coinGap / 60, r.tapped.lastCoin / 60, r.tapped.coinGap / 60,
                r.tapped.longBatRows, r.tapped.threeBallRows, r.tapped.barrierRows,
                r.tapped.lifeRows, IsRestLevel(reports, r) ? "  rest" : "");
  }
}

// The pairs of levels most alike, and how many pairs reach the limits of a near-copy.
void PrintLikeness(const std::vector<LevelReport>& reports) {
  struct Pair {
    int a, b;
    Likeness likeness;
  };
  std::vector<Pair> pairs;
  for (std::size_t i = 0; i < reports.size(); ++i) {
    for (std::size_t j = i + 1; j < reports.size(); ++j) {
      pairs.push_back(
          {reports[i].level, reports[j].level, LikenessOf(reports[i].record, reports[j].record)});
    }
  }
  std::sort(pairs.begin(), pairs.end(), [](const Pair& x, const Pair& y) {
    return std::max(x.likeness.overlap, x.likeness.identical) >
           std::max(y.likeness.overlap, y.likeness.identical);
  });
  int near = 0;
  for (const Pair& p : pairs) near += p.likeness.overlap >= 0.9 || p.likeness.identical >= 0.85;
  std::printf(
      "pairs of levels alike (occupied-cell overlap, identical cells; best over mirrors "
      "and shifts of up to %d): %d at 0.90 or 85 %% or more; most alike:",
      likenessShift, near);
  for (std::size_t k = 0; k < pairs.size() && k < 5; ++k) {
    std::printf(" %d/%d %.2f %.0f%%", pairs[k].a, pairs[k].b, pairs[k].likeness.overlap,
                100 * pairs[k].likeness.identical);
  }
  std::printf("\n");
}

// The worst of the figures of PrintFeelTable over the level set, and its rest levels.
void PrintFeelSummary(const std::vector<LevelReport>& reports) {
  double quiet = 0, worst = 0, hunt = 0, gap = 0, tapGap = 0;
  for (const auto& r : reports) {
    quiet = std::max(quiet, r.medianQuiet);
    worst = std::max(worst, r.maxQuiet);
    hunt = std::max(hunt, r.medianHunt);
    gap = std::max(gap, r.held.coinGap);
    tapGap = std::max(tapGap, r.tapped.coinGap);
  }
  std::printf(
      "longest stretch without a strike: %.1f s (median of the launch rows), %.1f s "
      "(worst row); longest median last-brick hunt: %.1f s\n",
      quiet, worst, hunt);
  std::printf(
      "longest median gap from the last coin held to the end of the turn: %.2f min "
      "(key held), %.2f min (tapping)\n",
      gap / 60, tapGap / 60);
  std::printf("rest levels (median at most %.0f %% of the stretch's median):", 100 * restShare);
  for (const auto& r : reports) {
    if (IsRestLevel(reports, r)) std::printf(" %d", r.level);
  }
  std::printf("\n");
  const PrizeLevels tapped =
      StretchPrizes(reports, 1, static_cast<int>(reports.size()), &LevelReport::tapped);
  std::printf(
      "prizes bought by the tapping player from most launch rows (three balls, barrier, "
      "extra life): %d %d %d\n",
      tapped.threeBalls, tapped.barrier, tapped.life);
  PrintLikeness(reports);
}

// The figures the level set is judged by.
bool PrintSummary(const std::vector<LevelReport>& reports) {
  bool good = true;
  std::vector<int> first, last;
  int greenLevels = 0, fewPrizes = 0, unclearable = 0, badLength = 0;
  for (const auto& r : reports) {
    if (r.level <= 10) first.push_back(r.medianCycles);
    if (r.level >= 41 && r.level <= 50) last.push_back(r.medianCycles);
    if (r.green > 0) ++greenLevels;
    if (r.prize < 2) ++fewPrizes;
    if (!r.clearable) ++unclearable;
    if (r.record.size() != 60) ++badLength;
  }
  const int firstMedian = MedianOf(first), lastMedian = MedianOf(last);
  std::printf("\nrecords: %zu, not 60 characters: %d\n", reports.size(), badLength);
  std::printf("levels not clearable within %d ball cycles and %d relaunches: %d\n", clearCycleLimit,
              relaunchLimit, unclearable);
  if (!reports.empty()) {
    std::printf("level 1: slowest launch row clears in %d ball cycles\n", reports[0].maxCycles);
  }
  std::printf("median ball cycles, levels 1-10: %d, levels 41-50: %d (%.2f times)\n", firstMedian,
              lastMedian, firstMedian > 0 ? double(lastMedian) / firstMedian : 0.0);
  std::printf("levels with green blocks: %d; levels with fewer than two prize bricks: %d\n",
              greenLevels, fewPrizes);
  PrintDemandSummary(reports);
  PrintPrizeSummary(reports);
  PrintLengthSummary(reports);
  PrintFeelSummary(reports);
  good = unclearable == 0 && badLength == 0;
  return good;
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = ParseOptions(argc, argv);
  const std::vector<std::string> titles = ReadTitles(options.titles);
  HeadlessHost host;
  MachineScope machine(host);
  try {
    const std::vector<std::string> records = ReadLevelRecords(options.file);
    LevelChecker checker;
    std::vector<LevelReport> reports;
    for (std::size_t i = 0; i < records.size(); ++i) {
      reports.push_back(checker.Check(static_cast<int>(i) + 1, records[i]));
    }
    PrintTable(reports, titles, options.rows);
    PrintPrizeTable(reports, options.rows);
    PrintFeelTable(reports);
    const bool good = PrintSummary(reports);
    if (!options.pngDir.empty() || !options.sheet.empty()) {
      if (!WriteLevelPictures(checker, records, titles, options.pngDir, options.sheet)) return 1;
    }
    return good ? 0 : 1;
  } catch (const ServiceError& error) {
    std::fprintf(stderr, "levelcheck: %s (%s)\n", error.what(), error.Place().c_str());
    return 1;
  }
}
