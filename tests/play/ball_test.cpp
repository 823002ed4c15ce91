// The ball's steps of a ball cycle on small hand-filled fields: collision passes with
// their bounces and the hit lists, hit processing and scoring, the level scan, the bat,
// the barrier, the lost ball, pixel motion and the cell advance, and the wedge after the
// three balls split.
#include "play/ball.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/screen_checks.h"
#include "play/play_test_support.h"
#include "play/prizes.h"

namespace zentrik {
namespace {

using testing::CellValue;

class BallTest : public testing::PlayTest {
 protected:
  // A ball cycle's collision passes, hits and level scan; true while breakable bricks
  // are left.
  bool CollideAndProcess() {
    hits = HitList{};
    RunCollisionPasses(game, turn, hits);
    ProcessHits(game, turn, hits);
    return ScanLevel(game);
  }
};

struct BounceCase {
  const char* what;
  std::vector<CellValue> cells;
  int col, row, dx, dy;          // ball 1, alone
  int endDX, endDY;              // its direction after the passes
  int points;                    // scored by the hit processing
  std::vector<CellValue> after;  // cells after the level scan
};

const BounceCase bounceCases[] = {
    {"brick above, moving up-right: turns down, keeps going right",
     {{5, 5, 1}},
     5,
     6,
     +1,
     +1,
     +1,
     -1,
     1,
     {{5, 5, 0}}},
    {"brick to the right, moving up-right: turns left, keeps going up",
     {{6, 6, 1}},
     5,
     6,
     +1,
     +1,
     -1,
     +1,
     1,
     {{6, 6, 0}}},
    {"corner brick with both neighbours free: straight back",
     {{6, 5, 1}},
     5,
     6,
     +1,
     +1,
     -1,
     -1,
     1,
     {{6, 5, 0}}},
    {"corner brick, moving down-left", {{4, 7, 1}}, 5, 6, -1, -1, +1, +1, 1, {{4, 7, 0}}},
    {"both ahead cells solid: both struck, both directions turn",
     {{5, 5, 1}, {6, 6, 1}, {6, 5, 1}},
     5,
     6,
     +1,
     +1,
     -1,
     -1,
     2,
     {{5, 5, 0}, {6, 6, 0}, {6, 5, 1}}},
    {"hard brick above: 2 points, a stone brick afterwards",
     {{5, 5, 3}},
     5,
     6,
     +1,
     +1,
     +1,
     -1,
     2,
     {{5, 5, 1}}},
    {"prize brick above: 3 points", {{5, 5, 2}}, 5, 6, +1, +1, +1, -1, 3, {{5, 5, 0}}},
    {"green block above: bounce, nothing scored, the block stays",
     {{5, 5, 4}},
     5,
     6,
     +1,
     +1,
     +1,
     -1,
     0,
     {{5, 5, 4}}},
    {"green block in the corner", {{6, 5, 4}}, 5, 6, +1, +1, -1, -1, 0, {{6, 5, 4}}},
    {"top wall", {{5, 1, 4}}, 5, 2, -1, +1, -1, -1, 0, {{5, 1, 4}}},
    {"bottom wall", {{7, 12, 4}}, 7, 11, +1, -1, +1, +1, 0, {{7, 12, 4}}},
    {"left wall", {{1, 6, 4}}, 2, 6, -1, -1, +1, -1, 0, {{1, 6, 4}}},
    {"left wall and top wall in the corner of the room",
     {{1, 2, 4}, {2, 1, 4}, {1, 1, 4}},
     2,
     2,
     -1,
     +1,
     +1,
     -1,
     0,
     {{1, 1, 4}}},
};

TEST_F(BallTest, BouncesOffBricksWallsAndGreenBlocks) {
  for (const BounceCase& c : bounceCases) {
    SCOPED_TRACE(c.what);
    game.brickField = {};
    scores[1] = 0;
    turn = TurnState{};
    Fill({{13, 11, 1}});  // keeps the level from being cleared
    for (const CellValue& cell : c.cells) CellAt(cell.col, cell.row) = cell.value;
    OnlyBallOne(c.col, c.row, c.dx, c.dy);
    EXPECT_TRUE(CollideAndProcess());
    EXPECT_EQ(turn.ballDX[1], c.endDX);
    EXPECT_EQ(turn.ballDY[1], c.endDY);
    EXPECT_EQ(Score(), c.points);
    for (const CellValue& cell : c.after) {
      EXPECT_EQ(CellAt(cell.col, cell.row), cell.value) << cell.col << "," << cell.row;
    }
  }
}

TEST_F(BallTest, BrokenBrickIsErasedAndTheScoreShown) {
  Fill({{5, 5, 1}, {7, 5, 3}, {13, 11, 1}});
  PutImage(16 * 5 + 24, 185 - 16 * 5, sprites.field, stoneBrickSprite, Replace);
  PutImage(16 * 7 + 24, 185 - 16 * 5, sprites.field, cyanBrickSprite, Replace);
  PlaceBall(1, 5, 6, +1, +1);
  PlaceBall(2, 7, 6, -1, +1);
  turn.ballActive[3] = 0;
  CollideAndProcess();
  EXPECT_TRUE(checks::ShowsPicture(16 * 5 + 24, 185 - 16 * 5, sprites.blank, blankSprite));
  EXPECT_TRUE(checks::ShowsPicture(16 * 7 + 24, 185 - 16 * 5, sprites.field, stoneBrickSprite));
  EXPECT_EQ(Score(), 3);
  EXPECT_TRUE(checks::ShowsText(2, 26, " 3 ", 12));
}

// A later pass writes its hits from entry 1 on over the earlier pass's; entries past
// its own count keep the earlier cells. Ball 1's corner brick, recorded in pass 1 only,
// is overwritten by ball 2's second hit on its brick above and is not struck.
TEST_F(BallTest, LaterPassOverwritesTheHitListFromEntryOne) {
  Fill({{4, 5, 1}, {9, 5, 1}, {10, 7, 1}, {13, 11, 1}});
  PlaceBall(1, 3, 6, +1, +1);  // pass 1: corner (4, 5)
  PlaceBall(2, 9, 6, +1, +1);  // pass 1: above (9, 5), corner (10, 7); pass 2: (9, 5)
  turn.ballActive[3] = 0;
  game.SoundOn = 1;
  hits = HitList{};
  RunCollisionPasses(game, turn, hits);
  EXPECT_EQ(hits.hitCol[1], 9);
  EXPECT_EQ(hits.hitRow[1], 5);
  EXPECT_EQ(hits.hitCol[2], 9);
  EXPECT_EQ(hits.hitRow[2], 5);
  EXPECT_EQ(hits.hitCol[3], 10);
  EXPECT_EQ(hits.hitRow[3], 7);
  EXPECT_EQ(hits.hitCol[4], 0);
  EXPECT_EQ(Clicks(), 4);
  EXPECT_EQ(turn.ballDX[1], -1);
  EXPECT_EQ(turn.ballDY[1], -1);
  EXPECT_EQ(turn.ballDX[2], -1);
  EXPECT_EQ(turn.ballDY[2], -1);
  ProcessHits(game, turn, hits);
  EXPECT_EQ(CellAt(4, 5), 1);
  EXPECT_EQ(CellAt(9, 5), 0);
  EXPECT_EQ(CellAt(10, 7), 0);
  EXPECT_EQ(Score(), 2);
}

struct RightSideCase {
  const char* what;
  int row, dx, dy;
  int batRow, batLength, barrierOn;
  int endDX;
  int clicks;
};

TEST_F(BallTest, BatTurnsABallInColumn16WhateverItsDirection) {
  const RightSideCase cases[] = {
      {"lowest segment, moving right", 7, +1, +1, 7, 2, 0, -1, 1},
      {"upper segment, moving right", 6, +1, -1, 7, 2, 0, -1, 1},
      {"upper segment, moving left", 6, -1, +1, 7, 2, 0, -1, 1},
      {"third segment of the long bat", 5, +1, +1, 7, 3, 0, -1, 1},
      {"above a short bat: goes on", 5, +1, +1, 7, 2, 0, +1, 0},
      {"below the bat: goes on", 8, +1, -1, 7, 2, 0, +1, 0},
  };
  for (const RightSideCase& c : cases) {
    SCOPED_TRACE(c.what);
    turn = TurnState{};
    const int clicksBefore = Clicks();
    Fill({{13, 11, 1}});
    game.SoundOn = 1;
    OnlyBallOne(16, c.row, c.dx, c.dy);
    turn.batRow = c.batRow;
    turn.batLength = c.batLength;
    CollideAndProcess();
    EXPECT_EQ(turn.ballDX[1], c.endDX);
    EXPECT_EQ(turn.ballDY[1], c.dy);
    EXPECT_EQ(turn.ballActive[1], 1);
    EXPECT_EQ(Clicks() - clicksBefore, c.clicks);
  }
}

TEST_F(BallTest, BallInColumn17IsLostUnlessTheBarrierIsUp) {
  Fill({{13, 11, 1}});
  for (int barrierOn = 0; barrierOn <= 1; ++barrierOn) {
    SCOPED_TRACE(barrierOn);
    turn = TurnState{};
    turn.barrierOn = barrierOn;
    OnlyBallOne(16, 4, +1, +1);  // above the bat, heading for column 17
    CollideAndProcess();
    EXPECT_EQ(turn.ballDX[1], +1);
    AdvanceBallCells(turn);
    turn.ballX[1] += 16;
    turn.ballY[1] += 16;
    PutImage(turn.ballX[1], turn.ballY[1], sprites.field, ballSprite, Replace);
    CollideAndProcess();
    EXPECT_EQ(turn.ballActive[1], barrierOn);
    if (barrierOn == 1) {
      EXPECT_EQ(turn.ballDX[1], -1);
      EXPECT_TRUE(checks::ShowsPicture(turn.ballX[1], turn.ballY[1], sprites.field, ballSprite));
    } else {
      EXPECT_TRUE(checks::ShowsPicture(turn.ballX[1], turn.ballY[1], sprites.blank, blankSprite));
    }
  }
}

TEST_F(BallTest, TwoBallsOnOneHardBrickScoreItOnce) {
  Fill({{6, 5, 3}, {13, 11, 1}});
  PlaceBall(1, 5, 6, +1, +1);
  PlaceBall(2, 7, 6, -1, +1);
  turn.ballActive[3] = 0;
  EXPECT_TRUE(CollideAndProcess());
  EXPECT_EQ(Score(), 2);
  EXPECT_EQ(CellAt(6, 5), 1);
}

TEST_F(BallTest, UnsplitTripleBallRecordsThreeTimesClicksThreeTimesScoresOnce) {
  Fill({{5, 5, 1}, {13, 11, 1}});
  TripleBall(5, 6, +1, +1);
  game.SoundOn = 1;
  hits = HitList{};
  RunCollisionPasses(game, turn, hits);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(hits.hitCol[i], 5);
    EXPECT_EQ(hits.hitRow[i], 5);
  }
  EXPECT_EQ(hits.hitCol[4], 0);
  EXPECT_EQ(Clicks(), 3);
  ProcessHits(game, turn, hits);
  EXPECT_EQ(Score(), 1);
  for (int b = 1; b <= 3; ++b) EXPECT_EQ(turn.ballDY[b], -1);
}

TEST_F(BallTest, LastHardBrickStruckOnceDoesNotClearTheLevel) {
  Fill({{5, 5, 3}});
  OnlyBallOne(5, 6, +1, +1);
  EXPECT_TRUE(CollideAndProcess());
  EXPECT_EQ(CellAt(5, 5), 1);
  OnlyBallOne(5, 6, +1, +1);
  EXPECT_FALSE(CollideAndProcess());
  EXPECT_EQ(Score(), 3);
}

TEST_F(BallTest, LevelScanCountsOnlyTheBrickArea) {
  Fill({{1, 6, 4}, {5, 1, 4}, {5, 5, 4}, {14, 6, 1}});
  EXPECT_FALSE(ScanLevel(game));
  Fill({{13, 11, 2}});
  EXPECT_TRUE(ScanLevel(game));
  Fill({{13, 11, 5}});
  EXPECT_TRUE(ScanLevel(game));
  EXPECT_EQ(CellAt(13, 11), 1);
}

TEST_F(BallTest, SixteenPixelsCarryABallIntoItsNextCell) {
  PlaceBall(1, 9, 7, -1, +1);
  PlaceBall(2, 9, 7, +1, -1);
  turn.ballActive[3] = 0;
  const int x3 = turn.ballX[3];
  for (int i = 1; i <= 16; ++i) MoveBallsOnePixel(turn);
  AdvanceBallCells(turn);
  EXPECT_EQ(turn.ballCol[1], 8);
  EXPECT_EQ(turn.ballRow[1], 6);
  EXPECT_EQ(turn.ballCol[2], 10);
  EXPECT_EQ(turn.ballRow[2], 8);
  for (int b = 1; b <= 2; ++b) {
    EXPECT_EQ(turn.ballX[b], 16 * turn.ballCol[b] + 25);
    EXPECT_EQ(turn.ballY[b], 185 - 16 * turn.ballRow[b]);
  }
  EXPECT_EQ(turn.ballX[3], x3);
}

// The wedge: right after the split in (9, 7) with ball 1 moving up-left, ball 2 faces
// (10, 6) and ball 3 faces (8, 8), both solid, with the four side cells free.
struct WedgeCase {
  const char* what;
  int upperRight;  // cell (10, 6), ahead of ball 2
  int lowerLeft;   // cell (8, 8), ahead of ball 3
  int upperLeft;   // cell (8, 6), ahead of ball 1
  int points;
  int ball1DX, ball1DY;
};

TEST_F(BallTest, BallWedgedAfterTheSplitStrikesBothCornersAndLeaves) {
  const WedgeCase cases[] = {
      {"two stone bricks", 1, 1, 0, 2, -1, +1},
      {"a green block below on the left", 1, 4, 0, 1, -1, +1},
      {"a green block above on the right", 4, 1, 0, 1, -1, +1},
      {"a hard brick and a green block", 3, 4, 0, 2, -1, +1},
      {"two green blocks", 4, 4, 0, 0, -1, +1},
      // Only (10, 8), where the balls came from, is free: all three leave into it.
      {"green blocks on three diagonals", 4, 4, 4, 0, +1, -1},
      // Ball 1 comes back from its corner brick in pass 1; the wedged balls' hits of
      // pass 2 overwrite that entry, so that brick is not struck (as in any cycle).
      {"a stone brick ahead of ball 1 too", 1, 1, 1, 2, +1, -1},
  };
  for (const WedgeCase& c : cases) {
    SCOPED_TRACE(c.what);
    game.brickField = {};
    scores[1] = 0;
    turn = TurnState{};
    Fill({{10, 6, c.upperRight}, {8, 8, c.lowerLeft}, {8, 6, c.upperLeft}, {13, 11, 1}});
    TripleBall(9, 7, -1, +1);
    turn.tripleBall = 1;
    SplitBalls(turn);
    EXPECT_TRUE(CollideAndProcess());  // the passes end
    EXPECT_EQ(Score(), c.points);
    EXPECT_EQ(CellAt(10, 6), c.upperRight == 1 ? 0 : c.upperRight == 3 ? 1 : 4);
    EXPECT_EQ(CellAt(8, 8), c.lowerLeft == 1 ? 0 : 4);
    EXPECT_EQ(CellAt(8, 6), c.upperLeft);
    for (int b = 1; b <= 3; ++b) {
      SCOPED_TRACE(b);
      EXPECT_EQ(turn.ballActive[b], 1);
      const int nextCol = turn.ballCol[b] + turn.ballDX[b];
      const int nextRow = turn.ballRow[b] - turn.ballDY[b];
      EXPECT_EQ(CellAt(nextCol, nextRow), 0);
    }
    // Ball 1 is never wedged: it goes on, or comes back from its own corner.
    EXPECT_EQ(turn.ballDX[1], c.ball1DX);
    EXPECT_EQ(turn.ballDY[1], c.ball1DY);
  }
}

// One corner only: the split ball comes straight back once, exactly as any ball does.
TEST_F(BallTest, SplitBallWithOneCornerIsNotWedged) {
  Fill({{10, 6, 4}, {13, 11, 1}});
  TripleBall(9, 7, -1, +1);
  turn.tripleBall = 1;
  SplitBalls(turn);
  game.SoundOn = 1;
  CollideAndProcess();
  EXPECT_EQ(turn.ballDX[2], -1);
  EXPECT_EQ(turn.ballDY[2], -1);
  EXPECT_EQ(turn.ballDX[3], -1);
  EXPECT_EQ(turn.ballDY[3], -1);
  EXPECT_EQ(Clicks(), 1);
}

}  // namespace
}  // namespace zentrik
