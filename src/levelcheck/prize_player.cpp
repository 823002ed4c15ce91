#include "levelcheck/prize_player.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <unordered_set>

#include "levelcheck/check_cycle.h"
#include "levelcheck/level_check.h"
#include "play/ball.h"
#include "play/prizes.h"

namespace zentrik {
namespace {

// How far ahead the player looks for the next return of a ball.
constexpr int forecastCycles = 400;

// Pixel step 16 of the cycle before `cycle` is the last chance to move the bat before
// that cycle's catch test.
int LastStepBefore(int cycle) { return pixelStepsPerCycle * (cycle - 1); }

// The bat's lowest rows that put a segment beside a row.
struct Span {
  int lo = 0, hi = -1;
  bool Empty() const { return lo > hi; }
  int Distance(int row) const { return row < lo ? lo - row : (row > hi ? row - hi : 0); }
  int Nearest(int row) const { return std::clamp(row, lo, hi); }
};

Span CoverRow(int row, int batLength) {
  return {std::max(row, batLength + 1), std::min(row + batLength - 1, 11)};
}

Span Overlap(const Span& a, const Span& b) { return {std::max(a.lo, b.lo), std::min(a.hi, b.hi)}; }

// The next cycle at whose start balls stand in the bat's column, and their rows.
struct Forecast {
  bool valid = false;
  int cycle = 0;  // 0: no ball comes back before the field is cleared or before `until`
  int until = 0;  // the cycle from which a forecast without a return is looked at again
  std::array<int, 3> rows{};
  int count = 0;
};

Span ForecastSpan(const Forecast& f, int batLength) {
  Span span = CoverRow(f.rows[0], batLength);
  for (int k = 1; k < f.count; ++k) {
    const Span both = Overlap(span, CoverRow(f.rows[k], batLength));
    if (!both.Empty()) span = both;
  }
  return span;
}

int BallsBesideBat(const TurnState& turn, std::array<int, 3>& rows) {
  int count = 0;
  for (int b = 1; b <= 3; ++b) {
    if (turn.ballActive[b] == 1 && turn.ballCol[b] == 16) rows[count++] = turn.ballRow[b];
  }
  return count;
}

// Plays a copy of the turn on a copy of the field until balls reach the bat's column:
// until then the bat plays no part, so the copy shows what the real turn will do.
Forecast ForecastReturn(const Game& game, const TurnState& now, int cycle) {
  Game ahead = game;
  TurnState turn = now;
  Forecast f;
  f.valid = true;
  f.until = cycle + forecastCycles;
  MoveSixteenPixels(turn);
  AdvanceBallCells(turn);
  for (int c = cycle + 1; c <= cycle + forecastCycles; ++c) {
    f.count = BallsBesideBat(turn, f.rows);
    if (f.count > 0) {
      f.cycle = c;
      return f;
    }
    SplitBalls(turn);
    HitList hits{};
    RunCollisionPasses(ahead, turn, hits);
    ProcessHits(ahead, turn, hits);
    if (!ScanLevel(ahead) || !AnyBallActive(turn)) {
      f.until = clearCycleLimit + 1;
      return f;
    }
    MoveSixteenPixels(turn);
    AdvanceBallCells(turn);
  }
  return f;
}

int PrizeBricksLeft(const Game& game) {
  int count = 0;
  for (int c = 2; c <= 13; ++c) {
    for (int r = 2; r <= 11; ++r) count += game.brickField[checkPlayer][c][r] == prizeBrick ? 1 : 0;
  }
  return count;
}

// The buying rule: Space as soon as the bar buys a prize still open, unless the next
// dearer open prize is one or two coins away and the field still holds that many coins
// (prize bricks and the coin drifting). Seven coins always buy the life.
bool WantsToBuy(const TurnState& turn, int prizeBricksLeft) {
  const int coins = turn.coinCount;
  if (coins == 0 || !PrizeOpen(turn, coins)) return false;
  if (coins == maxCoins) return true;
  const int toCome = prizeBricksLeft + turn.coinFalling;
  for (const Prize& dearer : prizeTable) {
    const int tier = dearer.fewestCoins;
    if (tier <= coins || !PrizeOpen(turn, tier)) continue;
    const int missing = tier - coins;
    return !(missing <= 2 && toCome >= missing);
  }
  return true;
}

class CoinSeeker {
 public:
  CoinSeeker(Game& game, int launchRow, const PlayerPace& pace)
      : game_(game), turn_(LaunchState(launchRow)), pace_(pace) {}
  PrizeRun Play(int cycleLimit);

 private:
  bool PlayCycle();
  void MeetArrivingBalls();
  void PixelStep(int i);
  struct Target {
    int row;
    std::int64_t readyUs;  // the player has seen what it heads for from this time on
  };
  Target TargetRow(int step) const;
  int CoinTarget(int step, const Span& ballSpan) const;
  int KeysBetween(int firstStep, int lastStep, std::int64_t keyFree) const;
  void MoveBatToward(int row, int step);
  void Buy();
  std::uint64_t BallsKey() const;

  Game& game_;
  TurnState turn_;
  PlayerPace pace_;
  PrizeRun run_;
  Forecast forecast_;
  int cycle_ = 0;
  int prizeBricksLeft_ = 0;
  std::int64_t nextKeyUs_ = 0;
  std::int64_t coinSeenUs_ = 0;  // when the drifting coin was released
  std::int64_t ballSeenUs_ = 0;  // when the forecast of the next return was made
};

PrizeRun CoinSeeker::Play(int cycleLimit) {
  std::unordered_set<std::uint64_t> seen;
  for (cycle_ = 1; cycle_ <= cycleLimit; ++cycle_) {
    if (!seen.insert(BallsKey()).second) {
      run_.stalled = true;
      break;
    }
    run_.cycles = cycle_;
    const int before = run_.ballsLost;
    const bool fieldChanged = PlayCycle();
    if (run_.cleared || !AnyBallActive(turn_)) break;
    if (fieldChanged || run_.ballsLost != before) seen.clear();
  }
  return run_;
}

// The ten steps of the game's ball cycle, with the player's bat and Space key in the
// pixel steps; returns whether a struck cell changed.
bool CoinSeeker::PlayCycle() {
  SplitBalls(turn_);
  if (cycle_ >= (forecast_.cycle > 0 ? forecast_.cycle : forecast_.until)) forecast_.valid = false;
  MeetArrivingBalls();
  HitList hits{};
  const int active = turn_.ballActive[1] + turn_.ballActive[2] + turn_.ballActive[3];
  RunCollisionPasses(game_, turn_, hits);
  run_.ballsLost += active - (turn_.ballActive[1] + turn_.ballActive[2] + turn_.ballActive[3]);
  const bool coinBesideBat = turn_.coinFalling == 1 && turn_.coinCol == 16;
  const bool barHasRoom = turn_.coinCount < 7;
  CatchCoin(game_, turn_);
  if (coinBesideBat && turn_.coinFalling == 0) {
    ++run_.caught;
    if (barHasRoom) run_.lastHeldCycle = cycle_;
    run_.mostHeld = std::max(run_.mostHeld, turn_.coinCount);
  }
  const StruckCells struck = StruckCellsOf(game_, hits);
  const bool drifting = turn_.coinFalling == 1;
  ProcessHits(game_, turn_, hits);
  if (!drifting && turn_.coinFalling == 1) {
    ++run_.released;
    coinSeenUs_ = KeyTimeOf(turn_.stepCount + 1);
  }
  run_.cleared = !ScanLevel(game_);
  const bool changed = ChangedCells(game_, struck) > 0;
  if (run_.cleared || !AnyBallActive(turn_)) return changed;
  prizeBricksLeft_ = PrizeBricksLeft(game_);
  for (int i = 1; i <= pixelStepsPerCycle; ++i) PixelStep(i);
  AdvanceBallCells(turn_);
  AdvanceCoin(game_, turn_);
  return changed;
}

// The player never loses a ball it can reach: should the bat not stand beside the
// balls now in its column, it is put where it meets most of them (a late return).
void CoinSeeker::MeetArrivingBalls() {
  std::array<int, 3> rows{};
  const int count = BallsBesideBat(turn_, rows);
  if (count == 0) return;
  int best = turn_.batRow, bestMet = -1;
  for (int bat = turn_.batLength + 1; bat <= 11; ++bat) {
    int met = 0;
    for (int k = 0; k < count; ++k) met += CoverRow(rows[k], turn_.batLength).Distance(bat) == 0;
    const bool better = met > bestMet || (met == bestMet && std::abs(bat - turn_.batRow) <
                                                                std::abs(best - turn_.batRow));
    if (better) {
      best = bat;
      bestMet = met;
    }
  }
  if (best == turn_.batRow) return;
  ++run_.lateReturns;
  turn_.batRow = best;
  turn_.batY = 185 - 16 * best;
}

void CoinSeeker::PixelStep(int i) {
  const int step = turn_.stepCount + 1;
  if (i == 1 && !forecast_.valid) {
    forecast_ = ForecastReturn(game_, turn_, cycle_);
    ballSeenUs_ = KeyTimeOf(step);
  }
  const Target target = TargetRow(step);
  const std::int64_t now = KeyTimeOf(step);
  if (target.row != turn_.batRow && now >= nextKeyUs_ && now >= target.readyUs) {
    MoveBatToward(target.row, step);
  } else if (pace_.taps ? turn_.coinCount == 7 : WantsToBuy(turn_, prizeBricksLeft_)) {
    Buy();
  }
  // A bat lengthened at the top of its range moves down a row.
  if (turn_.batRow == 3 && turn_.batLength == 3) {
    turn_.batRow += 1;
    turn_.batY -= 16;
  }
  turn_.stepCount += 1;
  if (turn_.stepCount == fastPaceSteps) turn_.fastPace = 1;
  MoveBallsOnePixel(turn_);
  if (turn_.coinFalling == 1) turn_.coinX += 1;
}

// Moves the bat can make at the key reads of steps firstStep..lastStep when the key is
// free from time keyFree on.
int CoinSeeker::KeysBetween(int firstStep, int lastStep, std::int64_t keyFree) const {
  if (lastStep < firstStep) return 0;
  const std::int64_t first = std::max(KeyTimeOf(firstStep), keyFree);
  const std::int64_t last = KeyTimeOf(lastStep);
  return last < first ? 0 : static_cast<int>((last - first) / pace_.keyUs) + 1;
}

// Where the bat heads now: to the drifting coin when it can get there before the coin
// passes and still be back for the next ball; otherwise to the next ball.
CoinSeeker::Target CoinSeeker::TargetRow(int step) const {
  const bool ballComing = forecast_.valid && forecast_.cycle > 0;
  const Span ballSpan = ballComing ? ForecastSpan(forecast_, turn_.batLength) : Span{};
  const int coinRow = CoinTarget(step, ballSpan);
  if (coinRow != 0) return {coinRow, coinSeenUs_ + pace_.reactionUs};
  return {ballComing ? ballSpan.Nearest(turn_.batRow) : turn_.batRow,
          ballSeenUs_ + pace_.reactionUs};
}

// The bat row for the coin, or 0 when the coin is out of reach.
int CoinSeeker::CoinTarget(int step, const Span& ballSpan) const {
  if (turn_.coinFalling != 1 || turn_.coinCol >= 16) return 0;
  const int coinCycle = cycle_ + 16 - turn_.coinCol;
  const bool ballComing = !ballSpan.Empty();
  if (ballComing && forecast_.cycle < coinCycle) return 0;
  const Span coinSpan = CoverRow(turn_.coinRow, turn_.batLength);
  const int toCoin = KeysBetween(step, LastStepBefore(coinCycle),
                                 std::max(nextKeyUs_, coinSeenUs_ + pace_.reactionUs));
  if (ballComing && forecast_.cycle == coinCycle) {
    const Span both = Overlap(coinSpan, ballSpan);
    if (both.Empty() || both.Distance(turn_.batRow) > toCoin) return 0;
    return both.Nearest(turn_.batRow);
  }
  // Of the coin's rows the bat can reach in time, the one nearest the next ball.
  const int toBall =
      ballComing ? KeysBetween(LastStepBefore(coinCycle) + 1, LastStepBefore(forecast_.cycle),
                               KeyTimeOf(LastStepBefore(coinCycle)) + pace_.keyUs)
                 : 0;
  int best = 0, bestGap = 0;
  for (int row = coinSpan.lo; row <= coinSpan.hi; ++row) {
    if (std::abs(row - turn_.batRow) > toCoin) continue;
    const int gap = ballComing ? ballSpan.Distance(row) : std::abs(row - turn_.batRow);
    if (ballComing && gap > toBall) continue;
    if (best == 0 || gap < bestGap) {
      best = row;
      bestGap = gap;
    }
  }
  return best;
}

// One key: the bat's lowest segment a row nearer the target, within the bat's range.
void CoinSeeker::MoveBatToward(int row, int step) {
  const std::int64_t now = KeyTimeOf(step);
  if (row < turn_.batRow && turn_.batLength + 1 < turn_.batRow) {
    turn_.batRow -= 1;
    turn_.batY += 16;
  } else if (row > turn_.batRow && turn_.batRow < 11) {
    turn_.batRow += 1;
    turn_.batY -= 16;
  } else {
    return;
  }
  // A key held on repeats on its grid; a key pressed anew starts the grid again. Taps
  // keep no grid.
  const bool held = !pace_.taps && now - nextKeyUs_ < pace_.keyUs;
  nextKeyUs_ = held ? nextKeyUs_ + pace_.keyUs : now + pace_.keyUs;
}

void CoinSeeker::Buy() {
  const TurnState before = turn_;
  const int lives = game_.playerLives[checkPlayer];
  ChoosePrize(game_, turn_);
  run_.longBat = run_.longBat || turn_.batLength != before.batLength;
  run_.threeBalls = run_.threeBalls || turn_.tripleBall != before.tripleBall;
  run_.barrier = run_.barrier || turn_.barrierOn != before.barrierOn;
  run_.lives += game_.playerLives[checkPlayer] != lives ? 1 : 0;
  // Three balls change where the balls go from the next cycle on.
  if (turn_.tripleBall != before.tripleBall) forecast_.valid = false;
}

// Where the balls are and where they go, and whether they are still to split.
std::uint64_t CoinSeeker::BallsKey() const {
  std::uint64_t key = static_cast<std::uint64_t>(turn_.tripleBall);
  for (int b = 1; b <= 3; ++b) {
    key = key * 2 + static_cast<std::uint64_t>(turn_.ballActive[b]);
    key = (key * 19 + static_cast<std::uint64_t>(turn_.ballCol[b])) * 13 +
          static_cast<std::uint64_t>(turn_.ballRow[b]);
    key = key * 4 +
          static_cast<std::uint64_t>((turn_.ballDX[b] > 0 ? 2 : 0) + (turn_.ballDY[b] > 0 ? 1 : 0));
  }
  return key;
}

}  // namespace

double PrizeRun::LastCoinSeconds() const {
  return lastHeldCycle > 0 ? SecondsAtCycle(lastHeldCycle) : 0.0;
}

double PrizeRun::Seconds() const { return SecondsAtCycle(cycles); }

PrizeRun PlayForPrizes(Game& game, int launchRow, int cycleLimit, const PlayerPace& pace) {
  CoinSeeker seeker(game, launchRow, pace);
  return seeker.Play(cycleLimit);
}

}  // namespace zentrik
