// The level file as shipped: its text layout, its records as the game reads them, and
// every level played through with the game's own ball cycle and a perfect bat.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "host/headless/headless_host.h"
#include "levelcheck/level_check.h"
#include "levelcheck/level_figures.h"
#include "levels/brick_field.h"
#include "platform/machine.h"

namespace zentrik {
namespace {

namespace fs = std::filesystem;

const fs::path levelFile = fs::path(ZENTRIK_SOURCE_DIR) / "data" / "Zentrik.dat";
constexpr std::string_view levelCharTable = " !#:;<=>?@$%&'()*+-.abcde";

std::string FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The records read by the game's field reader from a copy of the file in a fresh
// directory of the test's own.
std::vector<std::string> RecordsAsTheGameReadsThem() {
  const fs::path dir = fs::temp_directory_path() / ("leveldata_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  fs::copy_file(levelFile, dir / "Zentrik.dat", fs::copy_options::overwrite_existing);
  const fs::path previous = fs::current_path();
  fs::current_path(dir);
  std::vector<std::string> records;
  {
    HeadlessHost host;
    MachineScope machine(host);
    records = ReadLevelRecords("Zentrik.dat");
  }
  fs::current_path(previous);
  fs::remove_all(dir);
  return records;
}

TEST(LevelFile, LinesEndInCrLfAndBlankEdgedRecordsAreQuoted) {
  const std::string bytes = FileBytes(levelFile);
  ASSERT_FALSE(bytes.empty()) << levelFile;
  std::size_t start = 0;
  int line = 0;
  while (start < bytes.size()) {
    const std::size_t end = bytes.find("\r\n", start);
    ASSERT_NE(end, std::string::npos) << "line " << line + 1 << " does not end in CR LF";
    const std::string text = bytes.substr(start, end - start);
    ++line;
    EXPECT_EQ(text.find('\n'), std::string::npos) << "line " << line;
    EXPECT_EQ(text.find('\r'), std::string::npos) << "line " << line;
    const bool quoted = text.size() >= 2 && text.front() == '"' && text.back() == '"';
    const std::string record = quoted ? text.substr(1, text.size() - 2) : text;
    if (!record.empty() && (record.front() == ' ' || record.back() == ' ')) {
      EXPECT_TRUE(quoted) << "line " << line << ": a record with a blank at its edge is quoted";
    }
    start = end + 2;
  }
  EXPECT_GE(line, 50);
}

TEST(LevelFile, FiftyRecordsOfSixtyTableCharacters) {
  const std::vector<std::string> records = RecordsAsTheGameReadsThem();
  ASSERT_GE(records.size(), 50u);
  for (std::size_t i = 0; i < records.size(); ++i) {
    EXPECT_EQ(records[i].size(), 60u) << "level " << i + 1;
    for (char ch : records[i]) {
      EXPECT_NE(levelCharTable.find(ch), std::string_view::npos)
          << "level " << i + 1 << ": '" << ch << "' is not in the table";
    }
  }
}

// Every level played from every launch row: cleared within the cycle and relaunch
// limits, and no launch on the way ends in a shuttle away from the bat. One test, since
// playing all fifty levels is the costly part.
TEST(LevelPlay, EveryLevelClearsFromEveryLaunchRowWithoutTraps) {
  const std::vector<std::string> records = RecordsAsTheGameReadsThem();
  ASSERT_GE(records.size(), 50u);
  HeadlessHost host;
  MachineScope machine(host);
  LevelChecker checker;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const LevelReport report = checker.Check(static_cast<int>(i) + 1, records[i]);
    EXPECT_EQ(report.shuttleLaunches, 0) << "level " << report.level;
    for (int row = firstLaunchRow; row <= lastLaunchRow; ++row) {
      const ClearRun& run = report.run[row - 2];
      EXPECT_TRUE(run.cleared) << "level " << report.level << ", bat row " << row << ": "
                               << run.cycles << " ball cycles, " << run.relaunches
                               << " relaunches, first launch "
                               << LaunchEndName(report.firstLaunch[row - 2].end);
    }
  }
}

// The rules the level set is designed to: a first level a newcomer clears quickly from
// any launch row, and prize bricks in every level.
TEST(LevelPlay, FirstLevelIsQuickAndEveryLevelHasPrizes) {
  const std::vector<std::string> records = RecordsAsTheGameReadsThem();
  ASSERT_FALSE(records.empty());
  HeadlessHost host;
  MachineScope machine(host);
  LevelChecker checker;
  EXPECT_LT(checker.Check(1, records[0]).maxCycles, 600);
  for (std::size_t i = 0; i < records.size(); ++i) {
    BrickField field{};
    DecodeLevelRecord(records[i], field, 1);
    int prizes = 0;
    for (int column = 2; column <= 13; ++column) {
      for (int row = 2; row <= 11; ++row) prizes += field[1][column][row] == prizeBrick ? 1 : 0;
    }
    EXPECT_GE(prizes, 2) << "level " << i + 1;
  }
}

// No level of the fifty is a near-copy of another.
void ExpectNoNearCopies(const std::vector<std::string>& records) {
  for (std::size_t i = 0; i < 50; ++i) {
    for (std::size_t j = i + 1; j < 50; ++j) {
      const Likeness likeness = LikenessOf(records[i], records[j]);
      EXPECT_LT(likeness.overlap, 0.9) << "levels " << i + 1 << " and " << j + 1;
      EXPECT_LT(likeness.identical, 0.85) << "levels " << i + 1 << " and " << j + 1;
    }
  }
}

// Every prize is in play: on enough levels, and each of the dearer three in every
// stretch from level 11 on; a player who taps the key can still buy three balls on most
// levels and the life on some.
void ExpectEveryPrizeInPlay(const std::vector<LevelReport>& reports) {
  const PrizeLevels all = StretchPrizes(reports, 1, 50);
  EXPECT_GE(all.threeBalls, 30);
  EXPECT_GE(all.barrier, 15);
  EXPECT_GE(all.life, 6);
  for (int first = 11; first <= 41; first += stretchLength) {
    const PrizeLevels stretch = StretchPrizes(reports, first, first + stretchLength - 1);
    EXPECT_GT(stretch.threeBalls, 0) << "levels " << first << " on";
    EXPECT_GT(stretch.barrier, 0) << "levels " << first << " on";
    EXPECT_GT(stretch.life, 0) << "levels " << first << " on";
  }
  const PrizeLevels tapped = StretchPrizes(reports, 1, 50, &LevelReport::tapped);
  EXPECT_GE(tapped.threeBalls, 40);
  EXPECT_GE(tapped.life, 6);
}

// The figures the level set is designed to, from the perfect bat and the two
// coin-seeking players on every level. One test, since playing all fifty levels is the costly part.
TEST(LevelPlay, TheLevelSetMeetsItsDesignFigures) {
  const std::vector<std::string> records = RecordsAsTheGameReadsThem();
  ASSERT_GE(records.size(), 50u);
  HeadlessHost host;
  MachineScope machine(host);
  LevelChecker checker;
  std::vector<LevelReport> reports;
  for (int level = 1; level <= 50; ++level) {
    reports.push_back(checker.Check(level, records[level - 1]));
  }
  // No launch row's first launch runs into an orbit; no level drags.
  for (const LevelReport& r : reports) {
    EXPECT_EQ(r.orbitLaunches, 0) << "level " << r.level;
    EXPECT_LE(r.medianCycles, 1700) << "level " << r.level;
    EXPECT_LE(r.maxCycles, 2500) << "level " << r.level;
    EXPECT_TRUE(r.level < 11 || r.prize >= 3)
        << "level " << r.level << ": " << r.prize << " prize bricks";
  }
  // No stretch of play without a brick struck drags, and coins come until near the end,
  // for the player who holds the key and for the one who taps it.
  for (const LevelReport& r : reports) {
    EXPECT_LE(r.medianQuiet, 15.0) << "level " << r.level;
    EXPECT_LE(r.maxQuiet, 25.0) << "level " << r.level;
    EXPECT_LE(r.held.coinGap, 60.0) << "level " << r.level;
    EXPECT_LE(r.tapped.coinGap, 60.0) << "level " << r.level;
  }
  ExpectEveryPrizeInPlay(reports);
  // A rest level in every stretch of ten.
  for (int first = 1; first <= 41; first += stretchLength) {
    const auto stretch = std::span(reports).subspan(first - 1, stretchLength);
    EXPECT_TRUE(std::any_of(stretch.begin(), stretch.end(),
                            [&](const LevelReport& r) { return IsRestLevel(reports, r); }))
        << "levels " << first << " on";
  }
  ExpectNoNearCopies(records);
  // The last ten levels ask half as much again of the bat as the first ten.
  const BatDemand start = StretchDemand(reports, 1, 10);
  const BatDemand end = StretchDemand(reports, 41, 50);
  EXPECT_GE(RowsPerReturn(end), 1.5 * RowsPerReturn(start));
  EXPECT_GE(LongShare(end), 1.5 * LongShare(start));
  // Play grows longer stretch by stretch.
  for (int first = 11; first <= 41; first += stretchLength) {
    EXPECT_GT(StretchMedian(reports, first, first + stretchLength - 1),
              StretchMedian(reports, first - stretchLength, first - 1))
        << "levels " << first << " on";
  }
}

// The check itself must see the hazards it guards against. Green blocks between which
// the ball runs back and forth away from the bat: some launch rows never come back.
TEST(LevelCheck, SeesAShuttleThatNeverReachesTheBat) {
  HeadlessHost host;
  MachineScope machine(host);
  LevelChecker checker;
  const LevelReport report = checker.Check(1, RecordFromGrid({
                                                  "....G.......",
                                                  "...........S",
                                                  "...........G",
                                                  "............",
                                                  "............",
                                                  "........S.G.",
                                                  "............",
                                                  "............",
                                                  "............",
                                                  "...G.....SG.",
                                              }));
  EXPECT_EQ(report.firstLaunch[3 - 2].end, LaunchEnd::Shuttle);
  EXPECT_GT(report.shuttleLaunches, 0);
  EXPECT_FALSE(report.clearable);
}

// Three scattered bricks and two free-standing greens: every first launch falls into an
// orbit through the bat's column that misses what is left; one relaunch clears it.
TEST(LevelCheck, RelaunchesAfterAnOrbitThatBreaksNothing) {
  HeadlessHost host;
  MachineScope machine(host);
  LevelChecker checker;
  const LevelReport report = checker.Check(1, RecordFromGrid({
                                                  ".........S..",
                                                  "............",
                                                  "............",
                                                  "............",
                                                  "......G.....",
                                                  "............",
                                                  ".G.........S",
                                                  "............",
                                                  "............",
                                                  "S...........",
                                              }));
  EXPECT_EQ(report.orbitLaunches, launchRowCount);
  EXPECT_EQ(report.shuttleLaunches, 0);
  EXPECT_TRUE(report.clearable);
  for (int row = firstLaunchRow; row <= lastLaunchRow; ++row) {
    EXPECT_EQ(report.run[row - 2].relaunches, 1) << "bat row " << row;
  }
  EXPECT_EQ(report.strikes, 3);
  EXPECT_EQ(report.green, 2);
}

// The least the bat must move: nothing while one of its two segments is in the ball's
// row, otherwise until its nearer end is; four rows or more is a long move.
TEST(LevelCheck, BatDemandCountsTheLeastMoveOfATwoSegmentBat) {
  struct Case {
    int batRow, ballRow, moved, batAfter;
  };
  const Case cases[] = {{7, 7, 0, 7}, {7, 6, 0, 7}, {7, 8, 1, 8},    {7, 11, 4, 11},
                        {7, 5, 1, 6}, {7, 2, 4, 3}, {11, 10, 0, 11}, {3, 2, 0, 3}};
  for (const Case& c : cases) {
    BatDemand demand;
    demand.batRow = c.batRow;
    demand.Return(c.ballRow);
    EXPECT_EQ(demand.rows, c.moved) << c.batRow << " to " << c.ballRow;
    EXPECT_EQ(demand.batRow, c.batAfter) << c.batRow << " to " << c.ballRow;
    EXPECT_EQ(demand.longMoves, c.moved >= 4 ? 1 : 0) << c.batRow << " to " << c.ballRow;
    EXPECT_EQ(demand.returns, 1);
  }
}

// The coin-seeking player: a lone prize brick's coin buys the long bat; three prize
// bricks are waited for and buy the three balls, never the long bat on the way.
TEST(LevelCheck, CoinSeekerCatchesCoinsAndWaitsForTheDearerPrize) {
  HeadlessHost host;
  MachineScope machine(host);
  LevelChecker checker;
  const LevelReport one = checker.Check(1, RecordFromGrid({
                                               "............",
                                               "............",
                                               "............",
                                               "............",
                                               ".SSSSSSSS...",
                                               ".SSSSSPSS...",
                                               "............",
                                               "............",
                                               "............",
                                               "............",
                                           }));
  EXPECT_EQ(one.held.longBatRows, launchRowCount);
  EXPECT_EQ(one.held.threeBallRows, 0);
  const LevelReport three = checker.Check(1, RecordFromGrid({
                                                 "............",
                                                 "............",
                                                 "............",
                                                 "....SSSSSS..",
                                                 "....SSSPSS..",
                                                 "....SPSSPS..",
                                                 "....SSSSSS..",
                                                 "............",
                                                 "............",
                                                 "............",
                                             }));
  EXPECT_GT(three.held.threeBallRows, launchRowCount / 2);
  for (int row = firstLaunchRow; row <= lastLaunchRow; ++row) {
    const PrizeRun& run = three.prizeRun[row - 2];
    EXPECT_LE(run.caught, run.released) << "bat row " << row;
    EXPECT_LE(run.released, 3) << "bat row " << row;
    EXPECT_FALSE(run.longBat && run.threeBalls) << "bat row " << row;
    EXPECT_EQ(run.threeBalls, run.caught == 3) << "bat row " << row;
    EXPECT_TRUE(run.cleared) << "bat row " << row;
  }
}

// The stretches without a strike, at the game's pace: a lone stone brick is the whole
// level one stretch long, and so is its hunt; a hard brick struck twice splits it.
TEST(LevelCheck, QuietStretchesRunFromLaunchToStrikeAndBetweenStrikes) {
  HeadlessHost host;
  MachineScope machine(host);
  LevelChecker checker;
  std::vector<std::string> rows(10, "............");
  rows[4] = "S...........";
  const LevelReport stone = checker.Check(1, RecordFromGrid(rows));
  rows[4] = "H...........";
  const LevelReport hard = checker.Check(1, RecordFromGrid(rows));
  for (int row = firstLaunchRow; row <= lastLaunchRow; ++row) {
    const ClearRun& one = stone.run[row - 2];
    EXPECT_GT(one.seconds, 0) << "bat row " << row;
    EXPECT_DOUBLE_EQ(one.longestQuiet, one.seconds) << "bat row " << row;
    EXPECT_DOUBLE_EQ(one.lastHunt, one.seconds) << "bat row " << row;
    const ClearRun& two = hard.run[row - 2];
    EXPECT_LT(two.lastHunt, two.seconds) << "bat row " << row;
    EXPECT_LE(two.longestQuiet, two.seconds) << "bat row " << row;
    EXPECT_GE(two.longestQuiet, two.lastHunt) << "bat row " << row;
  }
}

// Likeness of two levels: a copy mirrored either way and moved by up to two cells is the
// same level; moved further it is not.
TEST(LevelCheck, LikenessIsTheBestOverMirrorAndShifts) {
  const std::vector<std::string> shape = {
      "SSPH........", "SS..........", "S...........", "............", "............",
      "............", "............", "............", "............", "............"};
  // Mirrors: 1 left to right, 2 top to bottom.
  auto moved = [&](int down, int right, int mirror) {
    std::vector<std::string> rows(10, "............");
    for (int r = 0; r < 10; ++r) {
      for (int c = 0; c < 12; ++c) {
        const char cell = shape[(mirror & 2) != 0 ? 9 - r : r][(mirror & 1) != 0 ? 11 - c : c];
        const bool inside = r + down >= 0 && r + down < 10 && c + right >= 0 && c + right < 12;
        if (cell != '.' && inside) rows[r + down][c + right] = cell;
      }
    }
    return RecordFromGrid(rows);
  };
  struct Case {
    int down, right, mirror;
    double overlap, identical;
  };
  const Case cases[] = {{0, 0, 0, 1.0, 1.0},   {2, 2, 0, 1.0, 1.0},
                        {1, -2, 1, 1.0, 1.0},  {-2, 1, 2, 1.0, 1.0},
                        {-1, -1, 3, 1.0, 1.0}, {0, 3, 0, 4.0 / 10.0, 112.0 / 120.0}};
  const std::string original = moved(0, 0, 0);
  for (const Case& c : cases) {
    const Likeness likeness = LikenessOf(original, moved(c.down, c.right, c.mirror));
    EXPECT_DOUBLE_EQ(likeness.overlap, c.overlap) << c.down << " down, " << c.right << " right";
    EXPECT_DOUBLE_EQ(likeness.identical, c.identical) << c.down << " down, " << c.right << " right";
  }
}

}  // namespace
}  // namespace zentrik
