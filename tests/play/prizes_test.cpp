// Coins and prizes: the coin's release, drift and catch, the coin bar, the four prizes
// in their order with the once-per-turn rule, the extra life's cap and the split.
#include "play/prizes.h"

#include <gtest/gtest.h>

#include "fixtures/screen_checks.h"
#include "play/ball.h"
#include "play/play_test_support.h"

namespace zentrik {
namespace {

// Drives coins and prizes step by step on a field filled by hand, without running a whole turn. A
// struck prize brick passes through the hit list to ProcessHits, which scores it and releases the
// coin; the coin then drifts right until CatchCoin adds it to the bar or drops it, and ChoosePrize
// spends the bar. The functions share the turn's state, the game and the score, so tests that loop
// over cases reset what the previous case changed. Within a cycle the order is collision passes,
// catch, hits, drift.
class PrizesTest : public testing::PlayTest {
 protected:
  // A ball cycle's motion for the coin alone: sixteen pixels, then a column.
  void DriftOneCycle() {
    // Each step draws first and moves afterwards, so coinX ends one past the last image. From
    // column 13 the images stand at x 232 to 247 and coinX becomes 248, the start of column 14,
    // which AdvanceCoin then matches in coinCol.
    for (int i = 1; i <= 16; ++i) {
      if (turn.coinFalling == 1) {
        PutImage(turn.coinX, turn.coinY, sprites.field, coinSprite, Replace);
        ++turn.coinX;
      }
    }
    AdvanceCoin(game, turn);
  }
};

// Rows count downwards and batRow is the bat's lowest row. With two segments, batRow 6 covers rows
// 5 and 6 and catches a coin in row 5, while 7 covers 6 and 7 and misses it.
struct CatchCase {
  const char* what;
  int batRow;
  int caughtInCycle;  // 0: never caught
  int lostInCycle;    // 0: never lost
};

// Released from column 13 in cycle 1, the coin is in column 16 after cycle 3's pixel
// steps: caught at the start of cycle 4 beside the bat, else gone at the start of 5.
const CatchCase catchCases[] = {
    {"lowest segment in the coin's row", 5, 4, 0},
    {"upper segment in the coin's row", 6, 4, 0},
    {"bat below the coin's row", 7, 0, 5},
    {"bat above the coin's row", 4, 0, 5},
};

TEST_F(PrizesTest, CoinFromColumn13IsCaughtAtTheStartOfItsFourthCycle) {
  for (const CatchCase& c : catchCases) {
    SCOPED_TRACE(c.what);
    // One fixture serves all four cases, so page, turn and score start afresh here, and Fill sets
    // the struck brick again.
    ClearPage();
    turn = TurnState{};
    scores[1] = 0;
    turn.batRow = c.batRow;
    Fill({{13, 5, 2}, {10, 11, 1}});
    // dy +1 means up, which lowers the row number: from (12, 6) the next cell on the diagonal is
    // (13, 5).
    OnlyBallOne(12, 6, +1, +1);  // strikes (13, 5) at its corner
    int caughtIn = 0;
    int lostIn = 0;
    for (int cycle = 1; cycle <= 6; ++cycle) {
      // An emptied list keeps the strike of cycle 1 from being scored again in later cycles.
      hits = HitList{};
      RunCollisionPasses(game, turn, hits);
      // CatchCoin ends the fall whether the coin is caught or lost, so only the count taken
      // beforehand tells the two apart.
      const int countBefore = turn.coinCount;
      const int fallingBefore = turn.coinFalling;
      CatchCoin(game, turn);
      if (turn.coinCount > countBefore) caughtIn = cycle;
      if (fallingBefore == 1 && turn.coinFalling == 0 && turn.coinCount == countBefore) {
        lostIn = cycle;
      }
      // Runs after CatchCoin, so a coin released in this cycle first meets the catch in the next
      // one.
      ProcessHits(game, turn, hits);
      if (cycle == 1) {
        EXPECT_EQ(turn.coinFalling, 1);
        EXPECT_EQ(turn.coinCol, 13);
        EXPECT_EQ(turn.coinX, 16 * 13 + 24);
        EXPECT_EQ(turn.coinY, 185 - 16 * 5);
      }
      // The ball has done its work in cycle 1; left active, it could strike again and spoil the
      // score.
      turn.ballActive[1] = 0;
      DriftOneCycle();
    }
    EXPECT_EQ(caughtIn, c.caughtInCycle);
    EXPECT_EQ(lostIn, c.lostInCycle);
    // The prize brick is worth 3 and a caught coin 5 more.
    EXPECT_EQ(Score(), c.caughtInCycle != 0 ? 3 + 5 : 3);
    if (c.caughtInCycle != 0) {
      EXPECT_EQ(turn.coinCount, 1);
      EXPECT_TRUE(checks::ShowsPicture(24, 1, sprites.field, coinSprite));
    }
    EXPECT_TRUE(checks::ShowsPicture(16 * 16 + 24, 185 - 16 * 5, sprites.blank, blankSprite));
  }
}

// Each ball has a prize brick right above it. Both bricks score 3, but only one coin can fall at a
// time, and it is the one from ball 1's brick in column 5.
TEST_F(PrizesTest, SecondPrizeBrickOfACycleScoresButReleasesNoCoin) {
  Fill({{5, 5, 2}, {9, 5, 2}, {10, 11, 1}});
  PlaceBall(1, 5, 6, +1, +1);
  PlaceBall(2, 9, 6, -1, +1);
  turn.ballActive[3] = 0;
  RunCollisionPasses(game, turn, hits);
  ProcessHits(game, turn, hits);
  EXPECT_EQ(Score(), 6);
  EXPECT_EQ(turn.coinCol, 5);
  EXPECT_EQ(turn.coinFalling, 1);
}

TEST_F(PrizesTest, DriftingCoinPutsBackTheBrickItCrossed) {
  Fill({{7, 4, 3}});
  // Fill sets only the cell's value, so the picture has to be drawn separately.
  PutImage(16 * 7 + 24, 185 - 16 * 4, sprites.field, cyanBrickSprite, Replace);
  ReleaseCoin(turn, 6, 4);
  DriftOneCycle();  // over the empty cell 6
  DriftOneCycle();  // over the hard brick in cell 7
  EXPECT_EQ(turn.coinCol, 8);
  // The coin's image wiped the brick; Xor put it back, but for the column the coin's
  // present image covers.
  PutImage(1, 180, sprites.field, cyanBrickSprite, Replace);  // a reference copy
  // The comparison stops at dx 14. The brick covers x 136 to 151, and the coin, released at x 120,
  // was last drawn after 32 steps at x 151, over the brick's final column.
  int differing = 0;
  for (int dx = 0; dx <= 14; ++dx) {
    for (int dy = 0; dy <= 15; ++dy) {
      const int x = 16 * 7 + 24 + dx;
      const int y = 185 - 16 * 4 + dy;
      if (checks::Attr(x, y) != checks::Attr(1 + dx, 180 + dy)) ++differing;
    }
  }
  EXPECT_EQ(differing, 0);
}

TEST_F(PrizesTest, EighthCoinIsWorthNothing) {
  turn.coinCount = 7;
  ReleaseCoin(turn, 13, 6);
  // Puts the coin straight into the column where the catch is decided, skipping the drift.
  turn.coinCol = 16;
  // Sound is on so that the empty tone log means something: the surplus coin ends without a tone.
  game.SoundOn = 1;
  CatchCoin(game, turn);
  EXPECT_EQ(turn.coinFalling, 0);
  EXPECT_EQ(turn.coinCount, 7);
  EXPECT_EQ(Score(), 0);
  EXPECT_TRUE(ToneLog().empty());
}

// State before and after one choice. batLength 3 is the long bat; tripleBall is 0 when not bought,
// 1 when chosen and 2 once the balls have split.
struct PrizeCase {
  const char* what;
  int coinCount, batLength, tripleBall, barrierOn, lives;
  // after Space:
  int coinCountAfter, batLengthAfter, tripleBallAfter, barrierOnAfter, livesAfter;
  int crossedOutY;  // 0: none
};

// A purchase empties the bar, so the second coin of a pair buys nothing extra. If the prize for
// the count is taken, the coins stay and no cheaper prize is given instead.
const PrizeCase prizeCases[] = {
    {"no coins: nothing", 0, 2, 0, 0, 10, 0, 2, 0, 0, 10, 0},
    {"one coin: the long bat", 1, 2, 0, 0, 10, 0, 3, 0, 0, 10, 1},
    {"two coins: the long bat", 2, 2, 0, 0, 10, 0, 3, 0, 0, 10, 1},
    {"one coin, long bat taken: the coin stays", 1, 3, 0, 0, 10, 1, 3, 0, 0, 10, 0},
    {"two coins, long bat taken: they stay", 2, 3, 0, 0, 10, 2, 3, 0, 0, 10, 0},
    {"three coins: three balls", 3, 2, 0, 0, 10, 0, 2, 1, 0, 10, 48},
    {"four coins, long bat free: still three balls", 4, 2, 0, 0, 10, 0, 2, 1, 0, 10, 48},
    {"three coins, balls chosen: stay", 3, 3, 1, 0, 10, 3, 3, 1, 0, 10, 0},
    {"three coins, balls split: stay", 3, 3, 2, 0, 10, 3, 3, 2, 0, 10, 0},
    {"five coins: the barrier", 5, 2, 0, 0, 10, 0, 2, 0, 1, 10, 96},
    {"six coins, barrier up: stay", 6, 2, 0, 1, 10, 6, 2, 0, 1, 10, 0},
    {"seven coins: a life", 7, 3, 2, 1, 10, 0, 3, 2, 1, 11, 0},
    {"seven coins at 98 lives", 7, 2, 0, 0, 98, 0, 2, 0, 0, 99, 0},
    {"seven coins at 99 lives: still 99, coins spent", 7, 2, 0, 0, 99, 0, 2, 0, 0, 99, 0},
};

TEST_F(PrizesTest, SpaceSpendsTheCoinsOnThePrizeTheirNumberBuys) {
  for (const PrizeCase& c : prizeCases) {
    SCOPED_TRACE(c.what);
    SetScreen(Graphics16, 0, 0);
    ClearPage();
    // The heart is not drawn, because a life can be bought again and its icon is not crossed out.
    PutImage(1, 1, sprites.prize, prizeArrowsSprite, Replace);
    PutImage(1, 48, sprites.prize, prizeThreeBallsSprite, Replace);
    PutImage(1, 96, sprites.prize, prizeFrameSprite, Replace);
    // Coins stand 24 apart from the bottom: the first at y 1, the seventh at 145.
    for (int k = 1; k <= c.coinCount; ++k) {
      PutImage(24, 24 * k - 23, sprites.field, coinSprite, Xor);
    }
    turn = TurnState{};
    turn.coinCount = c.coinCount;
    turn.batLength = c.batLength;
    turn.tripleBall = c.tripleBall;
    turn.barrierOn = c.barrierOn;
    game.playerLives[1] = c.lives;
    ChoosePrize(game, turn);
    EXPECT_EQ(turn.coinCount, c.coinCountAfter);
    EXPECT_EQ(turn.batLength, c.batLengthAfter);
    EXPECT_EQ(turn.tripleBall, c.tripleBallAfter);
    EXPECT_EQ(turn.barrierOn, c.barrierOnAfter);
    EXPECT_EQ(game.playerLives[1], c.livesAfter);
    const bool spent = c.coinCount != 0 && c.coinCountAfter == 0;
    EXPECT_EQ(checks::ShowsPicture(24, 1, sprites.field, coinSprite), !spent && c.coinCount >= 1);
    EXPECT_EQ(checks::ShowsPicture(1, 1, sprites.prize, prizeArrowsSprite), c.crossedOutY != 1);
    EXPECT_EQ(checks::ShowsPicture(1, 48, sprites.prize, prizeThreeBallsSprite),
              c.crossedOutY != 48);
    EXPECT_EQ(checks::ShowsPicture(1, 96, sprites.prize, prizeFrameSprite), c.crossedOutY != 96);
    // The page was cleared, so a barrier that was already up is not on it. Colour 10 appears only
    // if this choice raised the barrier.
    EXPECT_EQ(checks::Attr(316, 100), c.barrierOnAfter > c.barrierOn ? 10 : 0);
    // At 99 lives the number does not change, so the count of seven is what brings that case to
    // the check of the printed value.
    if (c.livesAfter != c.lives || c.coinCount == 7) {
      EXPECT_TRUE(checks::ShowsText(2, 37, NumberText(c.livesAfter), 12));
    }
  }
}

TEST_F(PrizesTest, ChosenPrizePlaysTheFallingSteps) {
  game.SoundOn = 1;
  turn.coinCount = 1;
  ChoosePrize(game, turn);
  EXPECT_EQ(TonesOf(5000, ToneSteps(0.5)), 1);
  turn.coinCount = 1;  // long bat taken: nothing more
  ChoosePrize(game, turn);
  // The log keeps the tones of the first choice, so a total still at 1 means the refused choice
  // added none.
  EXPECT_EQ(TonesOf(5000, ToneSteps(0.5)), 1);
}

TEST_F(PrizesTest, ThreeBallsPartFromOneCellThreeWays) {
  TripleBall(9, 7, -1, +1);
  SplitBalls(turn);  // not chosen: nothing
  EXPECT_EQ(turn.ballDX[2], -1);
  turn.tripleBall = 1;
  // From the common heading (-1, +1), ball 1 goes on, ball 2 turns round in x and ball 3 in y.
  SplitBalls(turn);
  EXPECT_EQ(turn.tripleBall, 2);
  EXPECT_EQ(turn.ballDX[1], -1);
  EXPECT_EQ(turn.ballDY[1], +1);
  EXPECT_EQ(turn.ballDX[2], +1);
  EXPECT_EQ(turn.ballDY[2], +1);
  EXPECT_EQ(turn.ballDX[3], -1);
  EXPECT_EQ(turn.ballDY[3], -1);
  SplitBalls(turn);  // done once only
  // A second split would have turned ball 2 back to -1.
  EXPECT_EQ(turn.ballDX[2], +1);
}

// What the level check asks before buying: which counts buy a prize still open, for
// each prize taken or not. The sprite and legend row name the prize a count buys.
TEST_F(PrizesTest, EachCountBuysOnePrizeUnlessItIsTaken) {
  // sprite and legendY depend on the count alone, so they are filled in even where the prize is
  // taken and open is false.
  struct OpenCase {
    const char* what;
    int coins;
    int batLength, tripleBall, barrierOn;
    bool open;
    int sprite;  // 0: the count buys nothing
    int legendY;
  };
  const OpenCase cases[] = {
      {"no coins", 0, 2, 0, 0, false, 0, 0},
      {"one coin", 1, 2, 0, 0, true, prizeArrowsSprite, 1},
      {"two coins, long bat taken", 2, 3, 0, 0, false, prizeArrowsSprite, 1},
      {"three coins, long bat taken", 3, 3, 0, 0, true, prizeThreeBallsSprite, 48},
      {"four coins, balls chosen", 4, 2, 1, 0, false, prizeThreeBallsSprite, 48},
      {"four coins, balls split", 4, 2, 2, 0, false, prizeThreeBallsSprite, 48},
      {"five coins", 5, 3, 2, 0, true, prizeFrameSprite, 96},
      {"six coins, barrier up", 6, 2, 0, 1, false, prizeFrameSprite, 96},
      {"seven coins, all else taken", 7, 3, 2, 1, true, prizeHeartSprite, 144},
      {"eight coins: more than the bar holds", 8, 2, 0, 0, false, 0, 0},
  };
  for (const OpenCase& c : cases) {
    SCOPED_TRACE(c.what);
    turn = TurnState{};
    turn.batLength = c.batLength;
    turn.tripleBall = c.tripleBall;
    turn.barrierOn = c.barrierOn;
    // The count is passed in, not read from the turn, whose coinCount is left untouched here.
    EXPECT_EQ(PrizeOpen(turn, c.coins), c.open);
    const Prize* prize = PrizeFor(c.coins);
    // Counts 0 and 8 must give a null pointer. The assertion ends the test on a mismatch, before
    // the pointer is used.
    ASSERT_EQ(prize != nullptr, c.sprite != 0);
    if (prize == nullptr) continue;
    EXPECT_EQ(prize->sprite, c.sprite);
    EXPECT_EQ(prize->legendY, c.legendY);
  }
}

}  // namespace
}  // namespace zentrik
