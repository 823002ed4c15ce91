#include "play/ball.h"

#include <array>

#include "effects/effects.h"
#include "platform/display.h"
#include "play/play_screen.h"
#include "play/prizes.h"

namespace zentrik {
namespace {

int& Cell(Game& game, int c, int r) { return game.brickField[game.currentPlayer][c][r]; }

void AddScore(Game& game, int points) {
  int& score = game.playerScores[game.currentPlayer];
  score += points;
  ShowStatusValue(scoreColumn, score);
}

// What the corner test remembers of a ball through the passes of one cycle.
struct CornerMemory {
  int turns = 0;
  int firstCol = 0;
  int firstRow = 0;
};

// One collision pass fills the hit lists from entry 1 on, over what earlier passes of
// the cycle left there; the corner memories (by ball, 1..3) last through the cycle.
struct Pass {
  HitList& hits;
  std::array<CornerMemory, 4>& memory;
  int nextHit = 1;
  int hitCount = 0;

  void Record(int x, int y) {
    hits.hitCol[nextHit] = x;
    hits.hitRow[nextHit] = y;
    ++nextHit;
    ++hitCount;
  }
};

// A ball in its cell (c, r) with its direction, which the tests change.
struct BallAt {
  int c;
  int r;
  int& dx;
  int& dy;
};

// Test (c), with the wedge rule.
//
// A ball can stand between two solid cells that touch its cell only at opposite corners,
// with its four side cells free: right after the three balls split, ball 2 or 3 may face
// one of them, and the corner test then turns it toward the other, and back, in pass
// after pass. Among all the shapes a ball's surroundings can have, only such a wedge
// lets the corner test turn one ball twice in one cycle, so the second turn is where the
// wedge is recognised. The ball then strikes both corners (the first one is recorded
// again, since the later passes may have overwritten it) and leaves along the other
// diagonal, into the empty one of its two cells, trying first the one that reversing
// only its vertical direction leads to. One of the two is always empty: the balls split
// in a cell they entered from one of them.
void CornerTest(Game& game, BallAt ball, CornerMemory& memory, Pass& pass) {
  const int c = ball.c;
  const int r = ball.r;
  int& dx = ball.dx;
  int& dy = ball.dy;
  if (!(Cell(game, c + dx, r - dy) > 0 && Cell(game, c, r - dy) == 0 &&
        Cell(game, c + dx, r) == 0)) {
    return;
  }
  pass.Record(c + dx, r - dy);
  if (memory.turns == 0) {
    memory.firstCol = c + dx;
    memory.firstRow = r - dy;
    dx = -dx;
    dy = -dy;
  } else {
    pass.Record(memory.firstCol, memory.firstRow);
    if (Cell(game, c + dx, r + dy) == 0) {
      dy = -dy;
    } else {
      dx = -dx;
    }
  }
  ++memory.turns;
  PlayClick(game.SoundOn);
}

// Tests (a) to (f) for ball b. Each needs the ball in play and reads its direction as
// the tests before it left it.
void TestBall(Game& game, TurnState& turn, int b, Pass& pass) {
  const int c = turn.ballCol[b];
  const int r = turn.ballRow[b];
  int& dx = turn.ballDX[b];
  int& dy = turn.ballDY[b];
  if (turn.ballActive[b] == 1 && Cell(game, c, r - dy) > 0) {  // (a) ahead vertically
    pass.Record(c, r - dy);
    dy = -dy;
    PlayClick(game.SoundOn);
  }
  if (turn.ballActive[b] == 1 && Cell(game, c + dx, r) > 0) {  // (b) ahead horizontally
    pass.Record(c + dx, r);
    dx = -dx;
    PlayClick(game.SoundOn);
  }
  if (turn.ballActive[b] == 1) CornerTest(game, {c, r, dx, dy}, pass.memory[b], pass);  // (c)
  if (turn.ballActive[b] == 1 && c == 17 && turn.barrierOn == 1) {  // (d) barrier
    dx = -1;
    PlayClick(game.SoundOn);
  }
  if (turn.ballActive[b] == 1 && c == 17 && turn.barrierOn == 0) {  // (e) out
    PutImage(turn.ballX[b], turn.ballY[b], game.sprites.blank, blankSprite, Replace);
    turn.ballActive[b] = 0;
  }
  if (turn.ballActive[b] == 1 && c == 16) {  // (f) bat
    for (int j = 0; j <= turn.batLength - 1; ++j) {
      if (r == turn.batRow - j) {
        dx = -1;
        PlayClick(game.SoundOn);
        break;
      }
    }
  }
}

}  // namespace

void RunCollisionPasses(Game& game, TurnState& turn, HitList& hits) {
  std::array<CornerMemory, 4> memory{};
  for (;;) {
    Pass pass{hits, memory};
    for (int b = 1; b <= 3; ++b) TestBall(game, turn, b, pass);
    if (pass.hitCount == 0) return;
  }
}

// A cell listed twice (two balls on one brick) is acted on once: the second time it
// reads 0 (broken) or 5 (a hard brick struck in this cycle).
void ProcessHits(Game& game, TurnState& turn, const HitList& hits) {
  for (int i = 1; i <= 10; ++i) {
    const int c = hits.hitCol[i];
    const int r = hits.hitRow[i];
    int& cell = Cell(game, c, r);
    const int x = CellX(c);
    const int y = CellY(r);
    if (cell == stoneBrick) {
      PutImage(x, y, game.sprites.blank, blankSprite, Replace);
      cell = emptyCell;
      AddScore(game, 1);
      PlayLowBurble(game.SoundOn);
    } else if (cell == prizeBrick) {
      AddScore(game, 3);
      PutImage(x, y, game.sprites.blank, blankSprite, Replace);
      cell = emptyCell;
      ReleaseCoin(turn, c, r);
      PlayHighBurble(game.SoundOn);
    } else if (cell == hardBrick) {
      PutImage(x, y, game.sprites.field, stoneBrickSprite, Replace);
      cell = struckHardBrick;
      AddScore(game, 2);
      PlayLowBurble(game.SoundOn);
    }
  }
}

bool ScanLevel(Game& game) {
  bool bricksLeft = false;
  for (int r = 2; r <= 11; ++r) {
    for (int c = 2; c <= 13; ++c) {
      int& cell = Cell(game, c, r);
      if (cell == struckHardBrick) cell = stoneBrick;
      if (cell > 0 && cell < 4) bricksLeft = true;
    }
  }
  return bricksLeft;
}

void MoveBallsOnePixel(TurnState& turn) {
  for (int b = 1; b <= 3; ++b) {
    if (turn.ballActive[b] != 1) continue;
    turn.ballX[b] += turn.ballDX[b];
    turn.ballY[b] += turn.ballDY[b];
  }
}

void AdvanceBallCells(TurnState& turn) {
  for (int b = 1; b <= 3; ++b) {
    if (turn.ballActive[b] != 1) continue;
    turn.ballCol[b] += turn.ballDX[b];
    turn.ballRow[b] -= turn.ballDY[b];
  }
}

}  // namespace zentrik
