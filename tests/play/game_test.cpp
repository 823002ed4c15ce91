// The turn loop: choosing the turn, the bonus of a cleared level, giving up, the ball
// cycle's order of tests, an early game over for everyone, and a whole scripted game of
// one player on a small fixture level file, from PlayGame to the hall of fame.
#include "play/game.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fixtures/screen_checks.h"
#include "platform/system.h"
#include "platform/tone.h"
#include "play/play_test_support.h"

namespace zentrik {
namespace {

using testing::CellValue;

class GameTest : public testing::PlayTest {};

std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A fresh working directory holding the play tests' own two-level file.
class LevelDir : public checks::TempWorkDir {
 public:
  LevelDir() {
    std::filesystem::copy_file(
        std::filesystem::path(ZENTRIK_SOURCE_DIR) / "tests/play/fixtures/Zentrik.dat",
        Path() / "Zentrik.dat");
  }
};

struct BonusCase {
  int coins;
  int points;
  int level, levelAfter;
};

TEST_F(GameTest, ClearedLevelCountsTheCoinBarOutPointByPoint) {
  const BonusCase cases[] = {{0, 0, 1, 2}, {1, 17, 7, 8}, {7, 161, 50, 1}};
  for (const BonusCase& c : cases) {
    SCOPED_TRACE(c.coins);
    ClearPage();
    for (int k = 1; k <= c.coins; ++k) PutImage(24, 24 * k - 23, fieldSprites, coinSprite, Xor);
    scores[1] = 100;
    game.playerLevels[1] = c.level;
    LevelCleared(game, c.coins);
    EXPECT_EQ(Score(), 100 + c.points);
    EXPECT_EQ(game.playerLevels[1], c.levelAfter);
    if (c.points > 0) {
      EXPECT_TRUE(checks::ShowsText(2, 26, NumberText(100 + c.points), 12));
    }
    int lit = 0;
    for (int x = 24; x <= 40; ++x) {
      for (int y = 1; y <= 168; ++y) lit += checks::Attr(x, y) != 0 ? 1 : 0;
    }
    EXPECT_EQ(lit, 0);
  }
}

struct TurnOrderCase {
  const char* what;
  int playerCount;
  PlayerNumbers lives;
  int current;
  bool turnFound;
  int currentAfter;
};

TEST_F(GameTest, ChoosingTheTurnSkipsPlayersWithoutLives) {
  const TurnOrderCase cases[] = {
      {"the current player has lives", 3, {0, 5, 5, 5}, 2, true, 2},
      {"the next one is out", 3, {0, 5, 0, 5}, 2, true, 3},
      {"round past the last player", 3, {0, 5, 0, 0}, 2, true, 1},
      {"only the last player left", 4, {0, 0, 0, 0, 1}, 1, true, 4},
      {"one player, out", 1, {0, 0}, 1, false, 1},
      {"nobody has lives", 3, {0, 0, 0, 0}, 2, false, 2},
  };
  for (const TurnOrderCase& c : cases) {
    SCOPED_TRACE(c.what);
    game.playerCount = c.playerCount;
    game.playerLives = c.lives;
    game.currentPlayer = c.current;
    EXPECT_EQ(ChooseTurn(game), c.turnFound);
    EXPECT_EQ(game.currentPlayer, c.currentAfter);
  }
}

TEST_F(GameTest, LostTurnPassesToTheNextPlayerInOrder) {
  game.playerCount = 3;
  game.playerLives = {0, 2, 0, 1};
  const int expected[] = {1, 3, 1};
  for (int turnNumber = 0; turnNumber < 3; ++turnNumber) {
    ASSERT_TRUE(ChooseTurn(game));
    EXPECT_EQ(game.currentPlayer, expected[turnNumber]);
    TurnLost(game);
  }
  EXPECT_FALSE(ChooseTurn(game));
  EXPECT_EQ(game.playerLives, (PlayerNumbers{0, 0, 0, 0}));
}

TEST_F(GameTest, GivingUpOnTheLastLifeSkipsTheLevelAndEndsTheGame) {
  game.playerLives[1] = 1;
  game.playerLevels[1] = 50;
  Fill({{2, 2, 1}, {13, 11, 3}, {1, 5, 4}, {5, 1, 4}});
  scores[1] = 12;
  GiveUp(game);
  TurnLost(game);
  EXPECT_EQ(game.playerLives[1], 0);
  EXPECT_EQ(game.playerLevels[1], 1);
  EXPECT_EQ(CellAt(2, 2), 0);
  EXPECT_EQ(CellAt(13, 11), 0);
  EXPECT_EQ(CellAt(1, 5), 4);  // the walls stay
  EXPECT_EQ(CellAt(5, 1), 4);
  EXPECT_EQ(Score(), 12);
  EXPECT_FALSE(ChooseTurn(game));
}

struct CycleCase {
  const char* what;
  std::vector<CellValue> cells;
  bool ballTwo;  // ball 2 in play, heading for the corner brick (6, 5)
  CycleEnd end;
};

// Ball 1 is in column 17 without the barrier and goes out in this cycle.
TEST_F(GameTest, LevelScanComesBeforeTheTestOfTheBalls) {
  const CycleCase cases[] = {
      {"last brick and last ball in one cycle: cleared", {{6, 5, 1}}, true,
       CycleEnd::LevelCleared},
      {"last ball out, bricks left: lost", {{6, 5, 1}}, false, CycleEnd::BallsLost},
      {"a ball left: play goes on", {{6, 5, 1}, {13, 11, 1}}, true, CycleEnd::Continue},
      {"last hard brick struck once: play goes on", {{6, 5, 3}}, true, CycleEnd::Continue},
  };
  for (const CycleCase& c : cases) {
    SCOPED_TRACE(c.what);
    game.brickField = {};
    turn = TurnState{};
    for (const CellValue& cell : c.cells) CellAt(cell.col, cell.row) = cell.value;
    PlaceBall(1, 17, 4, +1, +1);
    PlaceBall(2, 5, 6, +1, +1);
    turn.ballActive[2] = c.ballTwo ? 1 : 0;
    turn.ballActive[3] = 0;
    EXPECT_EQ(RunBallCycle(game, turn), c.end);
    EXPECT_EQ(turn.ballActive[1], 0);
  }
}

TEST_F(GameTest, EarlyGameOverEndsTheGameForEveryone) {
  LevelDir dir;
  names = {"", "ANNA", "BORIS", "VERA"};
  scores = {0, 30, 20, 10};
  host.SetTimeLimit(120);
  host.AddKey(6.0, "G");  // in player 1's launch phase
  host.AddKey(20.0, "x");  // the game-over screen
  host.AddKey(30.0, "x");
  PlayGame(fieldSprites, prizeSprites, blankSprites, 3, names, scores, 0);
  EXPECT_LT(host.NowSeconds(), 40.0);
  EXPECT_EQ(scores, (PlayerNumbers{0, 30, 20, 10}));
  const std::string hall = FileText(dir.Path() / "Zentrik.his");
  EXPECT_NE(hall.find("\"ANNA\",30\r\n\"BORIS\",20\r\n\"VERA\",10\r\n"), std::string::npos)
      << hall;
}


// One player on the two-level fixture file, with the sound on. Keys at fixed moments:
// the announcement cut short, the bat moved up twice and the ball launched; then the
// bat pushed about (the ball is lost now and then), a Space with no coins, a give-up
// and at last "G"; two keys end the game-over screen. The run fixes the final score, the
// number of tones played and the hall-of-fame file.
TEST_F(GameTest, ScriptedGameFromStartToTheHallOfFame) {
  LevelDir dir;
  names[1] = "PLAY";
  host.SetTimeLimit(400);
  host.AddKey(1.0, "x");
  host.AddKey(2.0, keyUp);
  host.AddKey(2.2, keyUp);
  host.AddKey(2.6, keySpace);
  for (double t = 4.0; t < 60.0; t += 1.3) host.AddKey(t, keyDown);
  for (double t = 4.6; t < 60.0; t += 2.1) host.AddKey(t, keyUp);
  host.AddKey(30.0, keySpace);
  host.AddKey(70.0, "S");
  host.AddKey(150.0, "G");
  host.AddKey(170.0, "x");
  host.AddKey(190.0, "x");
  PlayGame(fieldSprites, prizeSprites, blankSprites, 1, names, scores, 1);
  EXPECT_EQ(scores[1], 25);
  EXPECT_EQ(ToneLog().size(), 9741u);
  EXPECT_EQ(TonesOf(100, 1), 5);  // five lost turns: four lost balls and the give-up
  std::string hall = "\"PLAY\",25\r\n";
  for (int i = 2; i <= 20; ++i) hall += "\"\",0\r\n";
  EXPECT_EQ(FileText(dir.Path() / "Zentrik.his"), hall);
}

}  // namespace
}  // namespace zentrik
