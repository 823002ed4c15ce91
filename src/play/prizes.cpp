#include "play/prizes.h"

#include <algorithm>

#include "effects/effects.h"
#include "platform/display.h"
#include "platform/text.h"
#include "play/play_screen.h"
#include "play/prize_table.h"

namespace zentrik {
namespace {

inline constexpr int maxLives = 99;

void AddScore(Game& game, int points) {
  int& score = game.playerScores[game.currentPlayer];
  score += points;
  ShowStatusValue(scoreColumn, score);
}

// Coin k of the bar stands at (24, 24k - 23), lowest first.
void PutBarCoin(const Game& game, int k) {
  PutImage(24, 24 * k - 23, game.sprites.field, coinSprite, Xor);
}

bool LongBatTaken(const TurnState& turn) { return turn.batLength != 2; }
bool ThreeBallsTaken(const TurnState& turn) { return turn.tripleBall != 0; }
bool BarrierTaken(const TurnState& turn) { return turn.barrierOn != 0; }

// The table's effects share one signature; only the extra life needs the game.
void TakeLongBat(Game& /*game*/, TurnState& turn) {
  ClearCoinBar();
  turn.batLength = 3;
  turn.coinCount = 0;
}

void TakeThreeBalls(Game& /*game*/, TurnState& turn) {
  turn.tripleBall = 1;
  ClearCoinBar();
  turn.coinCount = 0;
}

void TakeBarrier(Game& /*game*/, TurnState& turn) {
  ClearCoinBar();
  DrawBarrier();
  turn.barrierOn = 1;
  turn.coinCount = 0;
}

// The life is shown at once; past 99 lives the coins are spent for nothing.
void TakeLife(Game& game, TurnState& turn) {
  SetColour(12);
  int& lives = game.playerLives[game.currentPlayer];
  ++lives;
  if (lives == maxLives + 1) lives = maxLives;
  SetCursor(2, livesColumn);
  PrintNumber(lives, lineEnd);
  turn.coinCount = 0;
  ClearCoinBar();
}

}  // namespace

const std::array<Prize, 4> prizeTable{{
    {1, 2, prizeArrowsSprite, 1, LongBatTaken, TakeLongBat},
    {3, 4, prizeThreeBallsSprite, 48, ThreeBallsTaken, TakeThreeBalls},
    {5, 6, prizeFrameSprite, 96, BarrierTaken, TakeBarrier},
    {maxCoins, maxCoins, prizeHeartSprite, 144, nullptr, TakeLife},
}};

// Until now the three balls have moved as one; ball 2 reverses ball 1's horizontal
// direction and ball 3 its vertical one, so that they part from one cell three ways.
void SplitBalls(TurnState& turn) {
  if (turn.tripleBall != 1) return;
  turn.tripleBall = 2;
  turn.ballDX[2] = -turn.ballDX[1];
  turn.ballDY[3] = -turn.ballDY[1];
}

// Only one coin drifts at a time: a prize brick broken while one drifts gives none.
void ReleaseCoin(TurnState& turn, int c, int r) {
  if (turn.coinFalling == 0) {
    turn.coinX = CellX(c);
    turn.coinY = CellY(r);
    turn.coinCol = c;
    turn.coinRow = r;
  }
  turn.coinFalling = 1;
}

// A coin is caught when it stands in column 16 beside a bat segment, the same rule by
// which the bat turns a ball; in column 17 it has passed the bat and is gone. With seven
// coins in the bar a caught coin just disappears.
void CatchCoin(Game& game, TurnState& turn) {
  if (turn.coinFalling != 1) return;
  bool caught = false;
  for (int j = 0; j <= turn.batLength - 1; ++j) {
    if (turn.coinCol == 17) {
      PutImage(turn.coinX, turn.coinY, game.sprites.blank, blankSprite, Replace);
      turn.coinFalling = 0;
    }
    if (turn.coinCol == 16 && turn.batRow - j == turn.coinRow) {
      caught = true;
      break;
    }
  }
  if (!caught) return;
  turn.coinFalling = 0;
  PutImage(turn.coinX, turn.coinY, game.sprites.blank, blankSprite, Replace);
  if (turn.coinCount < maxCoins) {
    ++turn.coinCount;
    PutBarCoin(game, turn.coinCount);
    AddScore(game, 5);
    PlayRisingChirp(game.SoundOn);
  }
}

// The coin passes over bricks without touching them; its image wiped the cell it has
// just crossed, so that cell's brick is put back with Xor.
void AdvanceCoin(Game& game, TurnState& turn) {
  if (turn.coinFalling != 1) return;
  ++turn.coinCol;
  if (turn.coinCol >= 15) return;
  const int x = turn.coinX - 16;
  const int y = turn.coinY;
  switch (game.brickField[game.currentPlayer][turn.coinCol - 1][turn.coinRow]) {
    case stoneBrick: PutImage(x, y, game.sprites.field, stoneBrickSprite, Xor); break;
    case prizeBrick: PutImage(x, y, game.sprites.field, shadedStoneSprite, Xor); break;
    case hardBrick: PutImage(x, y, game.sprites.field, cyanBrickSprite, Xor); break;
    case greenBlock: PutImage(x, y, game.sprites.field, greenBrickSprite, Xor); break;
    default: break;
  }
}

// The number of coins in the bar chooses the prize; the first three can be taken once
// per turn, the extra life at any time. A count whose prize is taken buys nothing and
// the coins stay.
void ChoosePrize(Game& game, TurnState& turn) {
  const Prize* prize = PrizeFor(turn.coinCount);
  if (prize == nullptr || !PrizeOpen(turn, turn.coinCount)) return;
  prize->take(game, turn);
  if (prize->OncePerTurn()) CrossOutPrizeIcon(prize->legendY);
  PlayFallingSteps(game.SoundOn);
}

const Prize* PrizeFor(int coins) {
  const auto found = std::find_if(prizeTable.begin(), prizeTable.end(), [coins](const Prize& p) {
    return p.fewestCoins <= coins && coins <= p.mostCoins;
  });
  return found == prizeTable.end() ? nullptr : &*found;
}

bool PrizeOpen(const TurnState& turn, int coins) {
  const Prize* prize = PrizeFor(coins);
  return prize != nullptr && !(prize->OncePerTurn() && prize->taken(turn));
}

}  // namespace zentrik
