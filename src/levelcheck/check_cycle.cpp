/*
 * Turns counts of pixel steps into game time, and supplies the launch, the motion and the strike
 * counting for a simulated ball cycle. The functions keep no state of their own; callers pass in
 * the turn and the game. StruckCellsOf has to run before the hits are processed and ChangedCells
 * after, because the second compares the field with the values the first saved.
 */
#include "levelcheck/check_cycle.h"

#include "play/ball.h"

namespace zentrik {
namespace {

const PlayerNames checkNames{};

}  // namespace

std::int64_t PausesUpTo(int n) {
  if (n <= 0) return 0;
  if (n < fastPaceSteps) return n;
  // From step 1000 on only even steps add a pause: 1000 gives 1000, 1001 still 1000, 1002 gives
  // 1001.
  return 500 + n / 2;
}

std::int64_t KeyTimeOf(int n) { return pausedStepUs * PausesUpTo(n - 1); }

double SecondsAtCycle(int cycle) {
  return 1e-6 * static_cast<double>(pausedStepUs * PausesUpTo(pixelStepsPerCycle * (cycle - 1)));
}

CheckGame::CheckGame(const SpriteSet& sprites) : game{sprites, 1, checkNames, scores, 0} {}

TurnState LaunchState(int launchRow) {
  TurnState turn;
  turn.batRow = launchRow;
  turn.batY = 185 - 16 * launchRow;
  for (int b = 1; b <= 3; ++b) {
    turn.ballRow[b] = launchRow - 1;
    turn.ballY[b] = 185 - 16 * (launchRow - 1);
  }
  return turn;
}

void MoveSixteenPixels(TurnState& turn) {
  for (int i = 1; i <= pixelStepsPerCycle; ++i) {
    MoveBallsOnePixel(turn);
    if (turn.coinFalling == 1) turn.coinX += 1;
  }
}

bool AnyBallActive(const TurnState& turn) {
  return turn.ballActive[1] == 1 || turn.ballActive[2] == 1 || turn.ballActive[3] == 1;
}

StruckCells StruckCellsOf(const Game& game, const HitList& hits) {
  StruckCells struck;
  for (int i = 1; i <= 10; ++i) {
    const int c = hits.hitCol[i], r = hits.hitRow[i];
    bool listed = false;
    for (int k = 0; k < struck.count; ++k) {
      listed = listed || (struck.column[k] == c && struck.row[k] == r);
    }
    // A cell named twice is listed once, so one brick cannot count as two changes.
    if (listed) continue;
    struck.column[struck.count] = c;
    struck.row[struck.count] = r;
    struck.before[struck.count] = game.brickField[checkPlayer][c][r];
    ++struck.count;
  }
  return struck;
}

int ChangedCells(const Game& game, const StruckCells& struck) {
  int changed = 0;
  for (int k = 0; k < struck.count; ++k) {
    const int now = game.brickField[checkPlayer][struck.column[k]][struck.row[k]];
    changed += now != struck.before[k] ? 1 : 0;
  }
  return changed;
}

}  // namespace zentrik
