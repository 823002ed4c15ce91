#pragma once
// The level check: plays every level of a level file with the game's own ball cycle,
// from each of the nine launch rows, with a perfect bat (how long the level lasts and
// what it asks of the bat) and with a coin-seeking player (which prizes it gives), and
// reports how the level plays. Needs an installed machine (a headless host is enough).
#include <array>
#include <string>
#include <vector>

#include "game_types.h"
#include "levelcheck/check_cycle.h"
#include "levelcheck/prize_player.h"

namespace zentrik {

// Bat rows a launch can start from: the bat's lowest segment in rows 3..11, the ball
// beside its upper segment.
inline constexpr int firstLaunchRow = 3;
inline constexpr int lastLaunchRow = 11;
inline constexpr int launchRowCount = lastLaunchRow - firstLaunchRow + 1;
// A level must be cleared within this many ball cycles, relaunching at most this often.
inline constexpr int clearCycleLimit = 5000;
inline constexpr int relaunchLimit = 9;

// How one launch ends: the field cleared; an orbit through the bat's column that breaks
// nothing more (the player can lose the ball on purpose and launch again); a shuttle
// that never reaches the bat (neither caught nor lost: only giving up ends it); or the
// cycle budget ran out while bricks were still breaking.
enum class LaunchEnd { Cleared, Orbit, Shuttle, OutOfCycles };
const char* LaunchEndName(LaunchEnd end);

// What the returns of the ball ask of the bat: how often the ball comes back, and how
// many rows a two-segment bat must move between returns at the least (batRow follows).
struct BatDemand {
  static constexpr int longMove = 4;  // a move of this many rows or more is a long one
  int returns = 0;
  int rows = 0;
  int longMoves = 0;
  int batRow = 0;
  void Return(int ballRow);
  void Add(const BatDemand& other);
};

struct LaunchResult {
  LaunchEnd end = LaunchEnd::OutOfCycles;
  int cycles = 0;   // ball cycles until the end was certain
  int strikes = 0;  // bricks broken or worn down
  BatDemand demand;
  std::vector<int> strikeCycles;  // the ball cycles in which a brick was struck
};

// Playing a level from one launch row, relaunching after every orbit from the launch
// row that does most for the field.
struct ClearRun {
  bool cleared = false;
  int cycles = 0;  // all ball cycles of all launches
  int relaunches = 0;
  bool trapped = false;  // some launch on the way ended in a shuttle
  BatDemand demand;      // over the launches the run went on with
  // At the game's pace, each launch a turn of its own: seconds from the first launch to
  // the clear, the longest stretch in which no brick is struck (from a launch to the
  // first strike, between two strikes), and the last-brick hunt, from the strike that
  // leaves one strike to go to the clear.
  double seconds = 0, longestQuiet = 0, lastHunt = 0;
};

// From how many launch rows the coin-seeking player buys each prize, and the median over
// the launch rows of when it holds its last coin and of the time from then to the end of
// its turn, in seconds.
struct PrizeCounts {
  int longBatRows = 0, threeBallRows = 0, barrierRows = 0, lifeRows = 0;
  double lastCoin = 0, coinGap = 0;
};

struct LevelReport {
  int level = 0;
  std::string record;
  int stone = 0, prize = 0, hard = 0, green = 0;
  int strikes = 0;                                             // stone and prize 1 each, hard 2
  std::array<LaunchResult, launchRowCount + 1> firstLaunch{};  // by launch row - 2 (1..9)
  std::array<ClearRun, launchRowCount + 1> run{};
  int minCycles = 0, medianCycles = 0, maxCycles = 0;  // over the nine runs
  int orbitLaunches = 0;                               // first launches that ended in an orbit
  int shuttleLaunches = 0;  // launches (first or relaunch) that ended in a shuttle
  bool clearable = false;   // every run cleared within the limits, no shuttle met
  BatDemand demand;         // over the nine runs
  // Over the nine runs of the perfect bat, in seconds at the game's pace: the median and
  // longest stretch without a strike, the median last-brick hunt and median length.
  double medianQuiet = 0, maxQuiet = 0, medianHunt = 0, medianSeconds = 0, maxSeconds = 0;
  // The coin-seeking player from each launch row (by launch row - 2), holding the key
  // down, and from how many launch rows it buys each prize.
  std::array<PrizeRun, launchRowCount + 1> prizeRun{};
  PrizeCounts held;
  // The same player tapping the key.
  std::array<PrizeRun, launchRowCount + 1> tapRun{};
  PrizeCounts tapped;
};

// A record from ten rows of twelve cells, top row first: . empty, S stone, P prize,
// H hard, G green; the form in which levels are drawn.
std::string RecordFromGrid(const std::vector<std::string>& rows);

// The records of a level file, read with the game's own field reader. The file is
// opened by name in the current directory, as the game does.
std::vector<std::string> ReadLevelRecords(const std::string& fileName);

// Why the run from a launch row does not clear the level: the first launch is a shuttle
// (the ball never comes back to the bat); a later launch can be one, a trap for a player
// who relaunches from that row; or the ball only orbits, within the limits of cycles and
// relaunches.
enum class RowFault { None, Trap, Orbit, Shuttle };
RowFault FaultOf(const LevelReport& report, int launchRow);
const char* RowFaultName(RowFault fault);  // "trap", "orbit", "shuttle"

// The perfect bat's part of the check (no coin-seeking players), played one launch row
// at a time, so that a caller that must stay responsive (the editor, on a host with one
// thread) can play it between its keys. The check draws what the game's ball cycle
// draws on the active page: the caller chooses which page that is.
class ClearingCheck {
 public:
  ClearingCheck(const SpriteSet& sprites, int level, const std::string& record);
  bool Done() const { return nextRow_ > lastLaunchRow; }
  int RowsPlayed() const { return nextRow_ - firstLaunchRow; }
  void PlayNextRow();
  // The bricks at once; the runs and their figures once Done().
  const LevelReport& Report() const { return report_; }

 private:
  void Finish();

  CheckGame check_;
  LevelReport report_;
  int nextRow_ = firstLaunchRow;
};

class LevelChecker {
 public:
  // Builds the sprite set on the installed machine.
  LevelChecker();
  LevelReport Check(int level, const std::string& record);
  // Draws the level on the visible page as the play screen shows it at a turn start.
  void DrawLevel(const std::string& record);

 private:
  SpriteSet sprites_;
};

}  // namespace zentrik
