#include "levelcheck/level_check.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "flow/sprites.h"
#include "levelcheck/check_cycle.h"
#include "levelcheck/level_figures.h"
#include "levels/brick_field.h"
#include "platform/display.h"
#include "play/ball.h"
#include "play/game.h"
#include "play/play_screen.h"
#include "play/prizes.h"
#include "play/turn_state.h"

namespace zentrik {
namespace {

// The perfect bat: whenever a ball stands in the bat's column, a segment is beside it.
void FollowBallWithBat(TurnState& turn) {
  for (int b = 1; b <= 3; ++b) {
    if (turn.ballActive[b] == 1 && turn.ballCol[b] == 16) {
      turn.batRow = std::clamp(turn.ballRow[b], 3, 11);
      turn.batY = 185 - 16 * turn.batRow;
      return;
    }
  }
}

// Where ball 1 is and where it goes: with an unchanged field, this decides the future,
// since the three balls of a launch move as one.
struct BallState {
  int column, row, dx, dy;
  bool operator==(const BallState&) const = default;
};

BallState BallStateOf(const TurnState& turn) {
  return {turn.ballCol[1], turn.ballRow[1], turn.ballDX[1], turn.ballDY[1]};
}

// The ball states met since the field last changed, in order, with a table of where
// each state was met so that a repeat is found at once.
class OrbitWatch {
 public:
  void FieldChanged() {
    path_.clear();
    ++epoch_;
  }
  // True when the state was met before with the same field: the ball repeats itself.
  bool Repeats(const BallState& state) const { return stamp_[Index(state)] == epoch_; }
  void Visit(const BallState& state) {
    stamp_[Index(state)] = epoch_;
    firstVisit_[Index(state)] = static_cast<int>(path_.size());
    path_.push_back(state);
  }
  // Whether the repeating loop that starts at `state` passes the bat's column.
  bool LoopReachesBat(const BallState& state) const {
    const auto start = path_.begin() + firstVisit_[Index(state)];
    return std::any_of(start, path_.end(), [](const BallState& s) { return s.column == 16; });
  }

 private:
  // Columns 0..18, rows 0..12, two directions each way.
  static constexpr int stateCount = 19 * 13 * 4;
  static int Index(const BallState& s) {
    return ((s.column * 13 + s.row) * 2 + (s.dx > 0 ? 1 : 0)) * 2 + (s.dy > 0 ? 1 : 0);
  }
  std::vector<BallState> path_;
  std::array<int, stateCount> stamp_{};
  std::array<int, stateCount> firstVisit_{};
  int epoch_ = 1;
};

// One ball cycle of the turn loop with the perfect bat; returns true when the level
// scan found no breakable brick left.
bool PlayBallCycle(Game& game, TurnState& turn, int& changedCells) {
  HitList hits{};
  FollowBallWithBat(turn);
  RunCollisionPasses(game, turn, hits);
  CatchCoin(game, turn);
  const StruckCells struck = StruckCellsOf(game, hits);
  ProcessHits(game, turn, hits);
  const bool bricksLeft = ScanLevel(game);
  changedCells = ChangedCells(game, struck);
  if (!bricksLeft) return true;
  MoveSixteenPixels(turn);
  AdvanceBallCells(turn);
  AdvanceCoin(game, turn);
  return false;
}

// One launch on the game's field, until the field is cleared, the ball repeats itself
// without breaking anything, or cycleBudget ball cycles have passed.
LaunchResult PlayLaunch(Game& game, int launchRow, int cycleBudget) {
  TurnState turn = LaunchState(launchRow);
  OrbitWatch watch;
  LaunchResult result;
  result.demand.batRow = launchRow;
  for (int cycle = 1; cycle <= cycleBudget; ++cycle) {
    const BallState state = BallStateOf(turn);
    // The launch itself leaves from the bat; every later visit of column 16 is a return.
    if (cycle > 1 && turn.ballCol[1] == 16) result.demand.Return(turn.ballRow[1]);
    if (watch.Repeats(state)) {
      result.end = watch.LoopReachesBat(state) ? LaunchEnd::Orbit : LaunchEnd::Shuttle;
      return result;
    }
    watch.Visit(state);
    result.cycles = cycle;
    int changed = 0;
    const bool cleared = PlayBallCycle(game, turn, changed);
    result.strikes += changed;
    for (int k = 0; k < changed; ++k) result.strikeCycles.push_back(cycle);
    if (cleared) {
      result.end = LaunchEnd::Cleared;
      return result;
    }
    // A perfect bat loses no ball; should one go all the same, the player launches again.
    if (!AnyBallActive(turn)) {
      result.end = LaunchEnd::Orbit;
      return result;
    }
    if (changed > 0) watch.FieldChanged();
  }
  result.end = LaunchEnd::OutOfCycles;
  return result;
}

// Which of two relaunches a player would rather take: one that clears, the sooner the
// better; otherwise the one that breaks most before it runs dry.
bool BetterRelaunch(const LaunchResult& a, const LaunchResult& b) {
  const bool aClears = a.end == LaunchEnd::Cleared;
  const bool bClears = b.end == LaunchEnd::Cleared;
  if (aClears != bClears) return aClears;
  if (aClears) return a.cycles < b.cycles;
  if (a.strikes != b.strikes) return a.strikes > b.strikes;
  return a.cycles < b.cycles;
}

}  // namespace

// The bat's lowest segment moves as little as it must: not at all when one of its two
// segments is already in the ball's row, otherwise until its nearer end is.
void BatDemand::Return(int ballRow) {
  int moved = 0;
  if (ballRow > batRow) moved = ballRow - batRow;
  if (ballRow < batRow - 1) moved = batRow - 1 - ballRow;
  batRow = ballRow > batRow ? ballRow : (ballRow < batRow - 1 ? ballRow + 1 : batRow);
  ++returns;
  rows += moved;
  if (moved >= longMove) ++longMoves;
}

void BatDemand::Add(const BatDemand& other) {
  returns += other.returns;
  rows += other.rows;
  longMoves += other.longMoves;
}

LevelChecker::LevelChecker() { FillSpriteBanks(sprites_); }

namespace {

// The times of a run's strikes, each launch a turn of its own that starts where the one
// before ended.
class StrikeTimes {
 public:
  void AddLaunch(const LaunchResult& launch) {
    for (int cycle : launch.strikeCycles) times_.push_back(start_ + SecondsAtCycle(cycle));
    start_ += SecondsAtCycle(launch.cycles + 1);
  }
  void Into(ClearRun& run) const {
    double before = 0;
    for (double t : times_) {
      run.longestQuiet = std::max(run.longestQuiet, t - before);
      before = t;
    }
    const std::size_t n = times_.size();
    run.seconds = n > 0 ? times_.back() : start_;
    run.lastHunt = n >= 2 ? times_[n - 1] - times_[n - 2] : run.seconds;
  }

 private:
  std::vector<double> times_;
  double start_ = 0;
};

void CountBricks(const Game& game, LevelReport& report) {
  for (int column = 2; column <= 13; ++column) {
    for (int row = 2; row <= 11; ++row) {
      switch (game.brickField[checkPlayer][column][row]) {
        case stoneBrick: ++report.stone; break;
        case prizeBrick: ++report.prize; break;
        case hardBrick: ++report.hard; break;
        case greenBlock: ++report.green; break;
        default: break;
      }
    }
  }
  report.strikes = report.stone + report.prize + 2 * report.hard;
}

// The relaunch a player would take after an orbit: every launch row tried on the field
// as it stands, the best of those that do not end in a shuttle kept (its field left in
// the game). None when every row ends in a shuttle; a shuttle met marks the run trapped.
std::optional<LaunchResult> BestRelaunch(Game& game, ClearRun& run) {
  const BrickField now = game.brickField;
  BrickField bestField{};
  std::optional<LaunchResult> best;
  for (int row = firstLaunchRow; row <= lastLaunchRow; ++row) {
    game.brickField = now;
    const LaunchResult tried = PlayLaunch(game, row, clearCycleLimit - run.cycles);
    if (tried.end == LaunchEnd::Shuttle) {
      run.trapped = true;
      continue;
    }
    if (!best || BetterRelaunch(tried, *best)) {
      best = tried;
      bestField = game.brickField;
    }
  }
  game.brickField = best ? bestField : now;
  return best;
}

// Plays the level from one launch row to the end, relaunching after each orbit from the
// launch row that does most for the field, within the cycle and relaunch limits.
ClearRun PlayToClear(Game& game, int launchRow, LevelReport& report) {
  const BrickField fresh = game.brickField;
  ClearRun run;
  LaunchResult last = PlayLaunch(game, launchRow, clearCycleLimit);
  report.firstLaunch[launchRow - 2] = last;
  StrikeTimes times;
  times.AddLaunch(last);
  run.demand.Add(last.demand);
  if (last.end == LaunchEnd::Orbit) ++report.orbitLaunches;
  if (last.end == LaunchEnd::Shuttle) run.trapped = true;
  run.cycles = last.cycles;
  while (last.end == LaunchEnd::Orbit && run.relaunches < relaunchLimit &&
         run.cycles < clearCycleLimit) {
    ++run.relaunches;
    const std::optional<LaunchResult> best = BestRelaunch(game, run);
    if (!best) break;
    last = *best;
    run.cycles += best->cycles;
    run.demand.Add(best->demand);
    times.AddLaunch(*best);
  }
  times.Into(run);
  run.cleared = last.end == LaunchEnd::Cleared && run.cycles <= clearCycleLimit && !run.trapped;
  if (run.trapped) ++report.shuttleLaunches;
  game.brickField = fresh;
  return run;
}

// The coin-seeking player from every launch row on a fresh copy of the field.
PrizeCounts PlayAllRowsForPrizes(Game& game, const PlayerPace& pace,
                                 std::array<PrizeRun, launchRowCount + 1>& runs) {
  PrizeCounts counts;
  std::vector<double> lastCoin, gap;
  for (int row = firstLaunchRow; row <= lastLaunchRow; ++row) {
    const BrickField fresh = game.brickField;
    const PrizeRun prizes = PlayForPrizes(game, row, clearCycleLimit, pace);
    game.brickField = fresh;
    runs[row - 2] = prizes;
    // The saving player could buy what the coins it held at once pay for.
    const bool saves = pace.taps;
    counts.longBatRows += (saves ? prizes.mostHeld >= 1 : prizes.longBat) ? 1 : 0;
    counts.threeBallRows += (saves ? prizes.mostHeld >= 3 : prizes.threeBalls) ? 1 : 0;
    counts.barrierRows += (saves ? prizes.mostHeld >= 5 : prizes.barrier) ? 1 : 0;
    counts.lifeRows += prizes.lives > 0 ? 1 : 0;
    lastCoin.push_back(prizes.LastCoinSeconds());
    gap.push_back(prizes.Seconds() - prizes.LastCoinSeconds());
  }
  counts.lastCoin = MedianOf(lastCoin);
  counts.coinGap = MedianOf(gap);
  return counts;
}

}  // namespace

RowFault FaultOf(const LevelReport& report, int launchRow) {
  const ClearRun& run = report.run[launchRow - 2];
  if (run.cleared) return RowFault::None;
  if (report.firstLaunch[launchRow - 2].end == LaunchEnd::Shuttle) return RowFault::Shuttle;
  return run.trapped ? RowFault::Trap : RowFault::Orbit;
}

const char* RowFaultName(RowFault fault) {
  switch (fault) {
    case RowFault::Trap: return "trap";
    case RowFault::Orbit: return "orbit";
    case RowFault::Shuttle: return "shuttle";
    case RowFault::None: break;
  }
  return "";
}

ClearingCheck::ClearingCheck(const SpriteSet& sprites, int level, const std::string& record)
    : check_(sprites) {
  report_.level = level;
  report_.record = record;
  DecodeLevelRecord(record, check_.game.brickField, checkPlayer);
  SetWalls(check_.game.brickField, checkPlayer);
  CountBricks(check_.game, report_);
}

void ClearingCheck::PlayNextRow() {
  if (Done()) return;
  const ClearRun run = PlayToClear(check_.game, nextRow_, report_);
  report_.run[nextRow_ - 2] = run;
  report_.demand.Add(run.demand);
  ++nextRow_;
  if (Done()) Finish();
}

void ClearingCheck::Finish() {
  std::vector<int> cycles;
  std::vector<double> quiet, hunt, seconds;
  bool all = true;
  for (int row = firstLaunchRow; row <= lastLaunchRow; ++row) {
    const ClearRun& run = report_.run[row - 2];
    cycles.push_back(run.cycles);
    quiet.push_back(run.longestQuiet);
    hunt.push_back(run.lastHunt);
    seconds.push_back(run.seconds);
    all = all && run.cleared;
  }
  std::sort(cycles.begin(), cycles.end());
  report_.minCycles = cycles.front();
  report_.medianCycles = cycles[cycles.size() / 2];
  report_.maxCycles = cycles.back();
  report_.medianQuiet = MedianOf(quiet);
  report_.maxQuiet = *std::max_element(quiet.begin(), quiet.end());
  report_.medianHunt = MedianOf(hunt);
  report_.medianSeconds = MedianOf(seconds);
  report_.maxSeconds = *std::max_element(seconds.begin(), seconds.end());
  report_.clearable = all;
}

LevelReport LevelChecker::Check(int level, const std::string& record) {
  ClearingCheck clearing(sprites_, level, record);
  while (!clearing.Done()) clearing.PlayNextRow();
  LevelReport report = clearing.Report();
  CheckGame check(sprites_);
  DecodeLevelRecord(record, check.game.brickField, checkPlayer);
  SetWalls(check.game.brickField, checkPlayer);
  report.held = PlayAllRowsForPrizes(check.game, heldKeyPace, report.prizeRun);
  report.tapped = PlayAllRowsForPrizes(check.game, tappingPace, report.tapRun);
  return report;
}

void LevelChecker::DrawLevel(const std::string& record) {
  SetScreen(Graphics16, 0, 0);
  SetWindow(1, 1, 320, 200);
  DrawPlayScreen(sprites_.prize);
  CheckGame check(sprites_);
  DecodeLevelRecord(record, check.game.brickField, checkPlayer);
  SetWalls(check.game.brickField, checkPlayer);
  DrawBrickField(check.game.brickField, checkPlayer, sprites_);
  // The turn's bat and ball as they stand before the launch.
  const TurnState turn;
  PutImage(297, turn.batY, sprites_.field, batSegmentSprite, Replace);
  PutImage(297, turn.batY + 16, sprites_.field, batSegmentSprite, Replace);
  PutImage(turn.ballX[1], turn.ballY[1], sprites_.field, ballSprite, Replace);
}

}  // namespace zentrik
