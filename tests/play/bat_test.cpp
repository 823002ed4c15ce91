// The bat, the keys and the pace of a turn: the launch phase with its range and its
// hundred moves, the bat's range in play, the long bat at the top, the pauses of the
// pixel steps and the fast pace after 1000 steps.
#include "play/bat.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "fixtures/screen_checks.h"
#include "platform/cp866.h"
#include "platform/system.h"
#include "platform/tone.h"
#include "play/play_test_support.h"
#include "play/prizes.h"

namespace zentrik {
namespace {

class BatTest : public testing::PlayTest {
 protected:
  // A key every 50 ms from `from` for `count` keys: held down, as the keyboard repeats.
  void HoldKey(double from, int count, std::string_view key) {
    for (int k = 0; k < count; ++k) host.AddKey(from + 0.05 * k, key);
  }
  static int Pauses() { return TonesOf(30000, ToneSteps(0.3)); }
};

struct LaunchCase {
  const char* what;
  std::string_view key;
  int batRow;  // where the bat stops
};

TEST_F(BatTest, LaunchPhaseCarriesBallOneWithTheBatWithinRows3To11) {
  const LaunchCase cases[] = {
      {"holding Up", keyUp, 3},
      {"holding Down", keyDown, 11},
  };
  for (const LaunchCase& c : cases) {
    SCOPED_TRACE(c.what);
    const double start = host.NowSeconds();
    turn = TurnState{};
    HoldKey(start, 40, c.key);
    host.AddKey(start + 3.0, keySpace);
    EXPECT_EQ(RunLaunchPhase(game, turn), TurnOutcome::Continue);
    EXPECT_EQ(turn.batRow, c.batRow);
    EXPECT_EQ(turn.batY, 185 - 16 * c.batRow);
    EXPECT_EQ(turn.ballRow[1], c.batRow - 1);
    EXPECT_EQ(turn.ballY[1], 185 - 16 * (c.batRow - 1));
    EXPECT_EQ(turn.ballRow[2], 6);  // only ball 1 moves with the bat
    EXPECT_TRUE(checks::ShowsPicture(297, turn.batY, sprites.field, batSegmentSprite));
    EXPECT_TRUE(checks::ShowsPicture(297, turn.batY + 16, sprites.field, batSegmentSprite));
    EXPECT_TRUE(checks::ShowsPicture(turn.ballX[1], turn.ballY[1], sprites.field, ballSprite));
    while (!ReadKey().empty()) {
    }
  }
}

TEST_F(BatTest, LaunchPhaseEndsAfterAHundredMovesWithoutSpace) {
  EXPECT_EQ(RunLaunchPhase(game, turn), TurnOutcome::Continue);
  // Eight palette settings a move, each waiting for the next frame of 1/70 s.
  EXPECT_NEAR(host.NowSeconds(), 100 * 8 / 70.0, 1 / 70.0);
  EXPECT_EQ(turn.batRow, 7);
  EXPECT_EQ(turn.ballRow[1], 6);
}

struct LaunchKeyCase {
  const char* what;
  std::string_view key;
  TurnOutcome outcome;
};

TEST_F(BatTest, LaunchPhaseKeys) {
  const LaunchKeyCase cases[] = {
      {"Space launches at once", keySpace, TurnOutcome::Continue},
      {"S gives up", "S", TurnOutcome::GiveUp},
      {"s gives up", "s", TurnOutcome::GiveUp},
      {"G ends the game", "G", TurnOutcome::GameOver},
      {"g ends the game", "g", TurnOutcome::GameOver},
      // The same keys under a Russian layout.
      {"Ы gives up", "Ы"_cp, TurnOutcome::GiveUp},
      {"ы gives up", "ы"_cp, TurnOutcome::GiveUp},
      {"П ends the game", "П"_cp, TurnOutcome::GameOver},
      {"п ends the game", "п"_cp, TurnOutcome::GameOver},
  };
  for (const LaunchKeyCase& c : cases) {
    SCOPED_TRACE(c.what);
    const double start = host.NowSeconds();
    host.AddKey(start, c.key);
    EXPECT_EQ(RunLaunchPhase(game, turn), c.outcome);
    EXPECT_LT(host.NowSeconds() - start, 0.01);
  }
}

struct TypedAheadCase {
  const char* what;
  std::vector<std::string_view> keys;  // typed at once, before the first move
};

// The first key of a move is taken and the rest typed with it are dropped, a Space or a
// second Up among them; the ball leaves only with the Space typed a second later.
TEST_F(BatTest, LaunchMoveDropsTheKeysTypedAheadOfIt) {
  const TypedAheadCase cases[] = {
      {"three Up keys", {keyUp, keyUp, keyUp}},
      {"Up, then Down", {keyUp, keyDown}},
      {"Up, then Space", {keyUp, keySpace}},
  };
  for (const TypedAheadCase& c : cases) {
    SCOPED_TRACE(c.what);
    const double start = host.NowSeconds();
    turn = TurnState{};
    for (std::string_view key : c.keys) host.AddKey(start, key);
    host.AddKey(start + 1.0, keySpace);
    EXPECT_EQ(RunLaunchPhase(game, turn), TurnOutcome::Continue);
    EXPECT_GE(host.NowSeconds(), start + 1.0);
    EXPECT_EQ(turn.batRow, 6);
    EXPECT_EQ(turn.ballRow[1], 5);
  }
}

struct MenuCase {
  const char* what;
  bool inPlay;  // the pixel steps of a ball cycle, else the launch phase
  int choice;
  TurnOutcome outcome;
};

// Esc opens the in-game menu on its first item; Down and Enter choose. Going back to the
// game carries on with the phase: the launch phase takes the next Up and waits for Space,
// the pixel steps make all sixteen steps. The play screen on page 0 is shown again.
TEST_F(BatTest, InGameMenuInBothPhases) {
  const MenuCase cases[] = {
      {"launch phase, back to the game", false, 1, TurnOutcome::Continue},
      {"launch phase, give up", false, 2, TurnOutcome::GiveUp},
      {"launch phase, game over", false, 3, TurnOutcome::GameOver},
      {"pixel steps, back to the game", true, 1, TurnOutcome::Continue},
      {"pixel steps, give up", true, 2, TurnOutcome::GiveUp},
      {"pixel steps, game over", true, 3, TurnOutcome::GameOver},
  };
  for (const MenuCase& c : cases) {
    SCOPED_TRACE(c.what);
    const double start = host.NowSeconds();
    turn = TurnState{};
    const testing::Shot before = testing::TakeShot();
    host.AddKey(start, keyEsc);
    for (int k = 1; k < c.choice; ++k) host.AddKey(start + 0.5, keyDown);
    host.AddKey(start + 0.6, keyEnter);
    if (!c.inPlay && c.choice == 1) {
      host.AddKey(start + 1.0, keyUp);
      host.AddKey(start + 1.5, keySpace);
    }
    const TurnOutcome outcome = c.inPlay ? RunPixelSteps(game, turn) : RunLaunchPhase(game, turn);
    EXPECT_EQ(outcome, c.outcome);
    EXPECT_GT(host.NowSeconds(), start + 0.6);  // the menu was open until Enter
    EXPECT_EQ(ActivePage(), 0);
    EXPECT_EQ(VisiblePage(), 0);
    if (c.outcome != TurnOutcome::Continue) {
      EXPECT_EQ(testing::TakeShot(), before);  // nothing drawn after the menu
    } else if (c.inPlay) {
      EXPECT_EQ(turn.stepCount, 16);
      EXPECT_EQ(turn.ballX[1], 281 - 16);
    } else {
      EXPECT_EQ(turn.batRow, 6);
      EXPECT_GE(host.NowSeconds(), start + 1.5);
    }
  }
}

struct RangeCase {
  const char* what;
  int batLength, batRow;
  std::string_view key;
  int presses;
  int batRowAfter;
};

TEST_F(BatTest, BatRangeInPlay) {
  const RangeCase cases[] = {
      {"two segments rise to lowest row 3", 2, 7, keyUp, 10, 3},
      {"three segments rise to lowest row 4", 3, 7, keyUp, 10, 4},
      {"two segments fall to row 11", 2, 7, keyDown, 10, 11},
      {"three segments fall to row 11", 3, 5, keyDown, 10, 11},
      {"one row per key", 2, 7, keyUp, 2, 5},
  };
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(c.what);
    ClearPage();
    turn = TurnState{};
    turn.ballActive = {0, 0, 0, 0};
    turn.batLength = c.batLength;
    turn.batRow = c.batRow;
    turn.batY = 185 - 16 * c.batRow;
    for (int k = 0; k < c.presses; ++k) PushKey(c.key);
    EXPECT_EQ(RunPixelSteps(game, turn), TurnOutcome::Continue);
    EXPECT_EQ(turn.batRow, c.batRowAfter);
    EXPECT_EQ(turn.batY, 185 - 16 * c.batRowAfter);
    for (int row = 2; row <= 11; ++row) {
      const bool covered = row <= c.batRowAfter && row > c.batRowAfter - c.batLength;
      EXPECT_EQ(checks::ShowsPicture(297, 185 - 16 * row, sprites.field, batSegmentSprite), covered)
          << "row " << row;
    }
  }
}

TEST_F(BatTest, LongBatTakenAtTheTopIsMovedDownARow) {
  turn.ballActive = {0, 0, 0, 0};
  turn.batRow = 3;
  turn.batY = 185 - 16 * 3;
  turn.coinCount = 1;
  PushKey(keySpace);
  RunPixelSteps(game, turn);
  EXPECT_EQ(turn.batLength, 3);
  EXPECT_EQ(turn.batRow, 4);
  EXPECT_EQ(turn.batY, 185 - 16 * 4);
  for (int row = 2; row <= 4; ++row) {
    EXPECT_TRUE(checks::ShowsPicture(297, 185 - 16 * row, sprites.field, batSegmentSprite));
  }
}

TEST_F(BatTest, PixelStepKeys) {
  PushKey("s");
  EXPECT_EQ(RunPixelSteps(game, turn), TurnOutcome::GiveUp);
  PushKey("G");
  EXPECT_EQ(RunPixelSteps(game, turn), TurnOutcome::GameOver);
  PushKey("ы"_cp);
  EXPECT_EQ(RunPixelSteps(game, turn), TurnOutcome::GiveUp);
  PushKey("П"_cp);
  EXPECT_EQ(RunPixelSteps(game, turn), TurnOutcome::GameOver);
  EXPECT_EQ(turn.stepCount, 0);  // the key ends the step before anything moves
}

TEST_F(BatTest, PixelStepsMoveAndDrawTheBallsAndTheCoin) {
  PlaceBall(1, 9, 7, -1, +1);
  turn.ballActive[2] = 0;
  turn.ballActive[3] = 0;
  ReleaseCoin(turn, 5, 5);
  RunPixelSteps(game, turn);
  EXPECT_EQ(turn.ballX[1], 16 * 8 + 25);
  EXPECT_EQ(turn.ballY[1], 185 - 16 * 6);
  EXPECT_EQ(turn.coinX, 16 * 6 + 24);
  // The last drawing is one pixel short of the next cell.
  EXPECT_TRUE(
      checks::ShowsPicture(turn.ballX[1] + 1, turn.ballY[1] - 1, sprites.field, ballSprite));
  EXPECT_TRUE(checks::ShowsPicture(turn.coinX - 1, turn.coinY, sprites.field, coinSprite));
}

// Sixteen pauses of 0.3 clock ticks a cycle, one tone length apart; from step 1000 of
// the turn on only the even steps pause.
TEST_F(BatTest, PaceDoublesAfterAThousandSteps) {
  turn.ballActive = {0, 0, 0, 0};
  RunPixelSteps(game, turn);
  EXPECT_EQ(Pauses(), 16);
  const double start = host.NowSeconds();  // the queue is full from here on
  RunPixelSteps(game, turn);
  EXPECT_EQ(Pauses(), 32);
  EXPECT_NEAR(host.NowSeconds() - start, 16 * StepOffsetNs(10) * 1e-9, 1e-6);
  turn.stepCount = 990;
  RunPixelSteps(game, turn);  // steps 991..1006: the fast pace begins at step 1000 (i = 10)
  EXPECT_EQ(turn.fastPace, 1);
  EXPECT_EQ(Pauses(), 32 + 9 + 4);
  RunPixelSteps(game, turn);
  EXPECT_EQ(Pauses(), 32 + 13 + 8);
  EXPECT_EQ(turn.stepCount, 1022);
}

}  // namespace
}  // namespace zentrik
