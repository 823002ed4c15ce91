// The brick field: records of the fixture level file decoded into the brick area, the
// finished-field test, the walls, the drawing of the cells, the announcement and its wait,
// and the errors of a missing, short or unusable level file.
#include "levels/brick_field.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "fixtures/screen_checks.h"
#include "flow/sprites.h"
#include "host/headless/headless_host.h"
#include "platform/cp866.h"
#include "platform/display.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/machine.h"
#include "platform/system.h"
#include "platform/tone.h"

namespace zentrik {
namespace {

using Row = std::array<int, 12>;  // columns 2..13 of one brick row

Row FieldRow(const BrickField& field, int p, int row) {
  Row values{};
  for (int column = 2; column <= 13; ++column) values[column - 2] = field[p][column][row];
  return values;
}

Row Pairs(int left, int right) {
  Row values{};
  for (int i = 0; i < 12; i += 2) {
    values[i] = left;
    values[i + 1] = right;
  }
  return values;
}

// The headless host with a look at the machine after every tone wait.
class WatchingHost final : public Host {
 public:
  HeadlessHost inner;
  std::function<void()> onSleep;
  std::int64_t NowNs() override { return inner.NowNs(); }
  void SleepUntilNs(std::int64_t timeNs) override {
    inner.SleepUntilNs(timeNs);
    if (onSleep) onSleep();
  }
  void WaitNextFrame() override { inner.WaitNextFrame(); }
  void IdleForKey(bool pollingOnly) override { inner.IdleForKey(pollingOnly); }
  bool QuitRequested() override { return inner.QuitRequested(); }
};

// Runs in a fresh temporary directory holding the fixture level file, on a fresh machine
// with the sprite banks built and page 0 drawn on and shown.
class BrickFieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.CopyFixtureLevels();
    SetProgramDirectory("");
    host.inner.SetTimeLimit(30);
    FillSpriteBanks(sprites);
    SetScreen(Graphics16, 0, 0);
    playerNames[1] = "Ann";
    playerNames[2] = "Bob";
    playerLevels.fill(1);
  }
  void Prepare(int p) {
    PrepareLevel(brickField, TurnPlayer{p, playerLevels[p], playerNames[p]}, sprites);
  }

  checks::LevelWorkDir dir;
  WatchingHost host;
  MachineScope machine{host};
  SpriteSet sprites;
  BrickField brickField{};
  PlayerNumbers playerLevels{};
  PlayerNames playerNames{};
};

// Each record of the fixture file and the rows it gives.
struct RecordCase {
  int level;
  const char* what;
  std::vector<std::pair<int, Row>> rows;  // (row, values of columns 2..13)
};

TEST_F(BrickFieldTest, RecordsDecodeByTheCharacterTable) {
  const RecordCase cases[] = {
      {1,
       "the example row and every character of the table",
       {{2, {1, 0, 1, 1, 1, 2, 1, 3, 1, 4, 4, 0}},
        {3, Pairs(1, 1)},
        {4, Pairs(2, 2)},
        {5, Pairs(3, 3)},
        {6, Pairs(4, 4)},
        {7, {0, 1, 0, 2, 0, 3, 0, 4, 2, 0, 2, 1}},
        {8, {2, 3, 2, 4, 3, 0, 3, 1, 3, 2, 3, 4}},
        {9, {4, 1, 4, 2, 4, 3, 0, 0, 0, 0, 0, 0}},
        {10, Pairs(0, 0)},
        {11, {1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 1}}}},
      {2,
       "59 characters: the last pair repeats the one before",
       {{10, Pairs(1, 1)}, {11, {1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2}}}},
      {3, "an empty record: an empty brick area", {{2, Pairs(0, 0)}, {11, Pairs(0, 0)}}},
      {4,
       "unknown characters repeat the pair before, 0 0 at the first position",
       {{2, {0, 0, 1, 1, 1, 1, 1, 1, 1, 2, 1, 2}}, {3, Pairs(1, 2)}, {11, Pairs(1, 2)}}},
      {5, "green blocks only", {{2, Pairs(4, 4)}, {11, Pairs(4, 4)}}},
      {6, "characters after the sixtieth are ignored", {{11, Pairs(0, 1)}}},
  };
  for (const RecordCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Something in every cell first: a record rewrites the whole brick area.
    for (int column = 2; column <= 13; ++column) {
      for (int row = 2; row <= 11; ++row) brickField[1][column][row] = 3;
    }
    LoadLevelRecord(brickField, 1, c.level);
    for (const auto& [row, values] : c.rows) EXPECT_EQ(FieldRow(brickField, 1, row), values) << row;
  }
}

TEST_F(BrickFieldTest, DecodingTouchesOnlyTheBrickArea) {
  DecodeLevelRecord(std::string(60, 'e'), brickField, 2);
  for (int column = 0; column <= 18; ++column) {
    for (int row = 0; row <= 12; ++row) {
      const bool brickArea = column >= 2 && column <= 13 && row >= 2 && row <= 11;
      EXPECT_EQ(brickField[2][column][row], brickArea ? 4 : 0) << column << "," << row;
      EXPECT_EQ(brickField[1][column][row], 0);
    }
  }
}

TEST_F(BrickFieldTest, OnlyBreakableBricksKeepALevelAlive) {
  const struct {
    int value;
    bool finished;
  } cases[] = {{0, true}, {1, false}, {2, false}, {3, false}, {4, true}, {5, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    BrickField field{};
    DecodeLevelRecord(std::string(60, 'e'), field, 1);
    field[1][13][11] = c.value;  // the last cell of the scan
    EXPECT_EQ(FieldFinished(field, 1), c.finished);
    field[1][13][11] = 4;
    field[1][2][2] = c.value;  // the first one
    EXPECT_EQ(FieldFinished(field, 1), c.finished);
  }
  BrickField field{};
  field[1][14][5] = 1;  // the open side is not scanned
  field[1][1][5] = 1;
  EXPECT_TRUE(FieldFinished(field, 1));
}

TEST_F(BrickFieldTest, AFieldOfGreenBlocksOnlyIsFinishedAndReloaded) {
  playerLevels[1] = 5;
  Prepare(1);
  EXPECT_EQ(FieldRow(brickField, 1, 2), Pairs(4, 4));
  EXPECT_TRUE(FieldFinished(brickField, 1));
  playerLevels[1] = 1;
  Prepare(1);
  EXPECT_EQ(FieldRow(brickField, 1, 3), Pairs(1, 1));
}

TEST_F(BrickFieldTest, AFieldWithABrickLeftIsKeptAsItIs) {
  brickField[2][7][6] = 3;
  Prepare(2);
  EXPECT_EQ(brickField[2][7][6], 3);
  brickField[2][7][6] = 0;
  EXPECT_TRUE(FieldFinished(brickField, 2));
  for (int row = 2; row <= 11; ++row) EXPECT_EQ(FieldRow(brickField, 2, row), Pairs(0, 0));
  EXPECT_EQ(FieldRow(brickField, 1, 2), Pairs(0, 0));  // nobody else's field changes
}

TEST_F(BrickFieldTest, EveryPlayerStartsAtRecord1AndKeepsAFieldOfHisOwn) {
  Prepare(1);
  Prepare(2);
  EXPECT_EQ(FieldRow(brickField, 1, 3), Pairs(1, 1));
  EXPECT_EQ(FieldRow(brickField, 2, 3), Pairs(1, 1));
  brickField[1][2][3] = 0;  // player 1 breaks a brick
  Prepare(1);
  EXPECT_EQ(brickField[1][2][3], 0);
  EXPECT_EQ(brickField[2][2][3], 1);
}

TEST_F(BrickFieldTest, WallsAreWrittenAtEveryCall) {
  for (int call = 1; call <= 2; ++call) {
    SCOPED_TRACE(call);
    for (auto& column : brickField[1]) column.fill(0);
    brickField[1][5][5] = 1;  // unfinished: no level is loaded on either call
    Prepare(1);
    for (int column = 0; column <= 18; ++column) {
      for (int row = 0; row <= 12; ++row) {
        const bool wall =
            (column >= 1 && (row == 1 || row == 12)) || (column == 1 && row >= 2 && row <= 11);
        const int expected = wall ? 4 : (column == 5 && row == 5 ? 1 : 0);
        EXPECT_EQ(brickField[1][column][row], expected) << column << "," << row;
      }
    }
  }
}

TEST_F(BrickFieldTest, DrawBrickFieldPutsEachCellsPicture) {
  ClearPage();
  const struct {
    int value;
    const SpriteBank* bank;
    int slot;
  } cases[] = {{0, &sprites.blank, blankSprite},
               {1, &sprites.field, stoneBrickSprite},
               {2, &sprites.field, shadedStoneSprite},
               {3, &sprites.field, cyanBrickSprite},
               {4, &sprites.field, greenBrickSprite}};
  for (int column = 2; column <= 13; ++column) {
    for (int row = 2; row <= 11; ++row) brickField[1][column][row] = (column + row) % 5;
  }
  brickField[1][13][11] = 5;  // none of 0..4: left as the screen shows it
  FillBox(232, 9, 247, 24, 6);
  DrawBrickField(brickField, 1, sprites);
  for (int column = 2; column <= 13; ++column) {
    for (int row = 2; row <= 11; ++row) {
      if (column == 13 && row == 11) continue;
      const auto& c = cases[(column + row) % 5];
      EXPECT_TRUE(checks::ShowsPicture(24 + 16 * column, 185 - 16 * row, *c.bank, c.slot))
          << column << "," << row;
    }
  }
  EXPECT_EQ(checks::Attr(240, 16), 6);
}

TEST_F(BrickFieldTest, AnnouncementInTheBoxThenTheFieldIsRedrawn) {
  // The box is open and the announcement written when the silent pauses of the wait begin.
  bool shown = false;
  bool announced = false;
  host.onSleep = [&] {
    if (shown || ToneLog().size() <= 56) return;  // 55 tones open the box
    shown = true;
    announced =
        checks::ShowsText(11, 13, "┌───────────────────┐"_cp, 13) &&
        checks::ShowsText(12, 19, "ВНИМАНИЕ!"_cp, 4) &&
        checks::ShowsText(13, 14, "Играет:"_cp, 8) && checks::ShowsText(14, 14, "Игрок"_cp, 8) &&
        checks::ShowsText(14, 19, " 2 -Bob"_cp, 12) &&
        checks::ShowsText(15, 14, "Уровень:"_cp, 8) && checks::ShowsText(15, 22, " 4 "_cp, 10) &&
        checks::ShowsText(16, 13, "└───────────────────┘"_cp, 13);
  };
  playerLevels[2] = 4;
  Prepare(2);
  EXPECT_TRUE(shown);
  EXPECT_TRUE(announced);
  // The box is gone and the cells it covered show their bricks again (row 3 of level 4
  // is all 1 2 pairs, row 6 too).
  for (int column = 2; column <= 13; ++column) {
    for (int row : {3, 6, 7}) {
      const int slot = column % 2 == 0 ? stoneBrickSprite : shadedStoneSprite;
      EXPECT_TRUE(checks::ShowsPicture(24 + 16 * column, 185 - 16 * row, sprites.field, slot))
          << column << "," << row;
    }
  }
}

// The silent pauses of the wait: every tone after the 55 that open the box.
int WaitPauses() { return static_cast<int>(ToneLog().size()) - 55; }

TEST_F(BrickFieldTest, WithoutAKeyTheWaitLasts500Pauses) {
  Prepare(1);
  EXPECT_EQ(WaitPauses(), 500);
  EXPECT_NEAR(host.inner.NowSeconds(), (55 + 500) * 3 * 2048.0 / 1193182, 0.02);
}

TEST_F(BrickFieldTest, AKeyTypedBeforeTheTurnIsFlushedAndDoesNotShortenTheWait) {
  host.inner.AddKey(0, "a");
  Prepare(1);
  EXPECT_EQ(WaitPauses(), 500);
  EXPECT_EQ(ReadKey(), "");
}

TEST_F(BrickFieldTest, AKeyDuringTheAnnouncementEndsTheWaitAndIsConsumed) {
  host.inner.AddKey(1.0, keySpace);
  Prepare(1);
  EXPECT_LT(WaitPauses(), 500);
  EXPECT_NEAR(host.inner.NowSeconds(), 1.0, 0.02);
  EXPECT_EQ(ReadKey(), "");  // the key does not reach the game
}

TEST_F(BrickFieldTest, AMissingLevelFileEndsWithFileNotFound) {
  std::filesystem::remove(dir.Path() / "Zentrik.dat");
  try {
    Prepare(1);
    FAIL() << "no error";
  } catch (const ServiceError& error) {
    EXPECT_EQ(error.Name(), "File not found");
  }
}

TEST_F(BrickFieldTest, TooFewRecordsEndWithInputPastEndOfFile) {
  playerLevels[1] = 7;  // the fixture holds six records
  try {
    Prepare(1);
    FAIL() << "no error";
  } catch (const ServiceError& error) {
    EXPECT_EQ(error.Name(), "Input past end of file");
  }
}

// A named pipe, a link to an endless device or an over-long file in the level file's
// place ends the game at once with the error report, instead of hanging in open() or
// reading until the memory runs out.
TEST_F(BrickFieldTest, ALevelFileThatIsNoRegularFileOrTooLongIsAnAccessError) {
  const std::filesystem::path file = dir.Path() / "Zentrik.dat";
  const std::function<void()> replacements[] = {
      [&] { ASSERT_EQ(mkfifo(file.c_str(), 0644), 0); },
      [&] { std::filesystem::create_symlink("/dev/zero", file); },
      [&] { std::ofstream(file) << std::string((1 << 20) + 1, '0'); },
  };
  for (const auto& replace : replacements) {
    std::filesystem::remove(file);
    replace();
    try {
      Prepare(1);
      ADD_FAILURE() << "no error";
    } catch (const ServiceError& error) {
      EXPECT_EQ(error.Name(), "Path/File access error");
    }
    CloseAllFiles();
  }
}

}  // namespace
}  // namespace zentrik
