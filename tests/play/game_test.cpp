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
#include "fixtures/work_dir.h"
#include "levels/level_set.h"
#include "platform/file_places.h"
#include "platform/system.h"
#include "platform/tone.h"
#include "play/play_screen.h"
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
    for (int k = 1; k <= c.coins; ++k) PutImage(24, 24 * k - 23, sprites.field, coinSprite, Xor);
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

// A set of three records goes on with record 1 after its third level, whether the
// level is cleared or given up; the shipped set's fifty wrap as before.
TEST_F(GameTest, ASetWrapsAfterItsLastRecord) {
  checks::TempWorkDir directory;
  checks::PutFile("three.dat", LevelSetBytes({"=", "<", ">"}));
  SetLevelSetFile("three.dat");
  game.levelCount = 0;  // counted from the file when the first level is left
  game.playerLevels[1] = 2;
  LevelCleared(game, 0);
  EXPECT_EQ(game.playerLevels[1], 3);
  EXPECT_EQ(game.levelCount, 3);
  LevelCleared(game, 0);
  EXPECT_EQ(game.playerLevels[1], 1);
  game.playerLevels[1] = 3;
  GiveUp(game);
  EXPECT_EQ(game.playerLevels[1], 1);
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
      {"last brick and last ball in one cycle: cleared", {{6, 5, 1}}, true, CycleEnd::LevelCleared},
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
  host.AddKey(6.0, "G");   // in player 1's launch phase
  host.AddKey(20.0, "x");  // the game-over screen
  host.AddKey(30.0, "x");
  PlayGame(sprites, {3, names, scores}, 0);
  EXPECT_LT(host.NowSeconds(), 40.0);
  EXPECT_EQ(scores, (PlayerNumbers{0, 30, 20, 10}));
  const std::string hall = FileText(dir.Path() / "Zentrik.his");
  EXPECT_NE(hall.find("\"ANNA\",30\r\n\"BORIS\",20\r\n\"VERA\",10\r\n"), std::string::npos) << hall;
}

// Two players on the fixture file, with the sound on: ANNA opens the in-game menu in her
// launch phase or in play and chooses an item. A look five seconds in tells the turn
// still on (the top left brick of level 1 stands), lost (the sweep is wiping it) and the
// game over (the play area is grey). After a give-up BORIS plays level 1, gives up in
// turn, and ANNA comes back with a life less on level 2, loaded afresh. One warble a
// lost turn.
struct MenuOutcomeCase {
  const char* what;
  bool inPlay;
  int choice;
};

// Five seconds in, after the menu's item `choice`: the turn still on (the top left brick
// of level 1 stands), lost (the sweep is wiping it) or the game over (a grey play area).
void ExpectFiveSecondsIn(const SpriteSet& sprites, const testing::Shot& fiveIn, int choice) {
  if (choice == 1) {
    EXPECT_TRUE(testing::ShotShowsPicture(fiveIn, 56, 153, sprites.field, stoneBrickSprite));
  } else if (choice == 2) {  // the sweep's left line has passed, its right one not yet
    EXPECT_FALSE(testing::ShotShowsPicture(fiveIn, 56, 153, sprites.field, stoneBrickSprite));
    for (int y = 153; y <= 168; ++y) EXPECT_EQ(testing::ShotAttr(fiveIn, 56, y), 0);
  } else {
    EXPECT_EQ(testing::ShotAttr(fiveIn, 60, 160), 8);
  }
}

// After ANNA's give-up: BORIS announced on his level 1 with ten lives, then ANNA back
// with a life less on level 2, loaded afresh.
void ExpectTheTurnsAfterAGiveUp(const SpriteSet& sprites, const testing::Shot& borisTurn,
                                const testing::Shot& annaBack) {
  EXPECT_TRUE(testing::ShotShowsText(borisTurn, 14, 19, " 2 -BORIS", 12));  // announced
  EXPECT_TRUE(testing::ShotShowsText(borisTurn, 15, 22, " 1 ", 10));
  EXPECT_TRUE(testing::ShotShowsText(borisTurn, 2, 37, " 10 ", 12));
  EXPECT_TRUE(testing::ShotShowsText(annaBack, 14, 19, " 1 -ANNA", 12));
  EXPECT_TRUE(testing::ShotShowsText(annaBack, 15, 22, " 2 ", 10));
  EXPECT_TRUE(testing::ShotShowsText(annaBack, 2, 37, " 9 ", 12));
  // Level 2 afresh: its top row starts with an empty cell and a cyan brick.
  EXPECT_TRUE(testing::ShotShowsPicture(annaBack, 56, 153, sprites.blank, blankSprite));
  EXPECT_TRUE(testing::ShotShowsPicture(annaBack, 72, 153, sprites.field, cyanBrickSprite));
}

const MenuOutcomeCase menuOutcomeCases[] = {
    {"launch phase, back to the game", false, 1},
    {"launch phase, give up", false, 2},
    {"launch phase, game over", false, 3},
    {"in play, back to the game", true, 1},
    {"in play, give up", true, 2},
    {"in play, game over", true, 3},
};

TEST_F(GameTest, InGameMenuChoicesDecideTheTurnAndTheGame) {
  host.SetTimeLimit(1000);
  names = {"", "ANNA", "BORIS"};
  for (const MenuOutcomeCase& c : menuOutcomeCases) {
    SCOPED_TRACE(c.what);
    LevelDir dir;
    scores = {0, 30, 20};
    const double s = host.NowSeconds();
    const int warbles = TonesOf(100, 1);
    host.AddKey(s + 1.0, "x");  // ANNA's announcement
    if (c.inPlay) host.AddKey(s + 1.5, keySpace);
    host.AddKey(s + 2.0, keyEsc);
    for (int k = 1; k < c.choice; ++k) host.AddKey(s + 2.5, keyDown);
    host.AddKey(s + 2.6, keyEnter);
    testing::Shot fiveIn, borisTurn, annaBack;
    watch.LookAt(s + 5.0, [&] { fiveIn = testing::TakeShot(); });
    double gameOver = s + 5.5;
    if (c.choice == 2) {
      watch.LookAt(s + 7.5, [&] { borisTurn = testing::TakeShot(); });
      host.AddKey(s + 8.0, "x");
      host.AddKey(s + 9.0, "S");
      watch.LookAt(s + 13.5, [&] { annaBack = testing::TakeShot(); });
      host.AddKey(s + 14.0, "x");
      gameOver = s + 15.0;
    }
    if (c.choice != 3) host.AddKey(gameOver, "G");
    host.AddKey(gameOver + 20.0, "x");  // the game-over screen
    host.AddKey(gameOver + 40.0, "x");  // the hall of fame
    PlayGame(sprites, {2, names, scores}, 1);

    EXPECT_EQ(TonesOf(100, 1) - warbles, c.choice == 2 ? 2 : 0);
    ExpectFiveSecondsIn(sprites, fiveIn, c.choice);
    if (c.choice == 3) {
      EXPECT_EQ(scores, (PlayerNumbers{0, 30, 20}));
      EXPECT_NE(FileText(dir.Path() / "Zentrik.his").find("\"ANNA\",30\r\n\"BORIS\",20\r\n"),
                std::string::npos);
    }
    if (c.choice == 2) ExpectTheTurnsAfterAGiveUp(sprites, borisTurn, annaBack);
  }
}

// The bat moved up two rows carries ball 1 to row 4; balls 2 and 3 leave with it from
// there, so in the first ball cycle the open side below it stays empty.
TEST_F(GameTest, LaunchedBallsAllLeaveFromBallOnesPlace) {
  LevelDir dir;
  host.SetTimeLimit(200);
  host.AddKey(1.0, "x");
  host.AddKey(2.0, keyUp);
  host.AddKey(2.2, keyUp);
  host.AddKey(2.6, keySpace);
  testing::Shot firstCycle;  // the Space is taken by 2.72 s, a cycle lasts 0.27 s
  watch.LookAt(2.85, [&] { firstCycle = testing::TakeShot(); });
  host.AddKey(4.0, "G");
  host.AddKey(10.0, "x");
  host.AddKey(20.0, "x");
  PlayGame(sprites, {1, names, scores}, 0);
  int below = 0;
  int above = 0;
  for (int x = 250; x <= 295; ++x) {
    for (int y = 9; y <= 168; ++y) {
      if (testing::ShotAttr(firstCycle, x, y) != 0) ++(y <= 112 ? below : above);
    }
  }
  EXPECT_EQ(below, 0);
  EXPECT_GT(above, 0);
}

// The wipe of the bat column comes first, before the message and its sweep of the play
// area: at the first pause the rectangle (296, 9)-(320, 168) is black and its
// surroundings are as they were.
TEST_F(GameTest, LostTurnWipesTheBatColumnAndTheBarrierFirst) {
  FillBox(270, 1, 320, 200, 7);
  DrawBarrier();
  for (int row = 5; row <= 7; ++row) {
    PutImage(297, 185 - 16 * row, sprites.field, batSegmentSprite, Replace);
  }
  game.playerLives[1] = 3;
  testing::Shot atFirstPause;
  watch.LookNext([&] { atFirstPause = testing::TakeShot(); });
  TurnLost(game);
  ASSERT_FALSE(atFirstPause.empty());
  for (int x = 294; x <= 320; ++x) {
    for (int y = 7; y <= 170; ++y) {
      const bool inside = x >= 296 && y >= 9 && y <= 168;
      EXPECT_EQ(testing::ShotAttr(atFirstPause, x, y), inside ? 0 : 7) << x << ", " << y;
    }
  }
  EXPECT_EQ(game.playerLives[1], 2);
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
  PlayGame(sprites, {1, names, scores}, 1);
  EXPECT_EQ(scores[1], 25);
  EXPECT_EQ(ToneLog().size(), 9741u);
  EXPECT_EQ(TonesOf(100, 1), 5);  // five lost turns: four lost balls and the give-up
  std::string hall = "\"PLAY\",25\r\n";
  for (int i = 2; i <= 20; ++i) hall += "\"\",0\r\n";
  EXPECT_EQ(FileText(dir.Path() / "Zentrik.his"), hall);
}

}  // namespace
}  // namespace zentrik
