// The level editor on the headless host, driven by scripted keys: what it saves, that a
// trial of the level comes back to it, and what it refuses to overwrite.
#include "editor/editor.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fixtures/work_dir.h"
#include "host/headless/headless_host.h"
#include "levels/level_set.h"
#include "platform/cp866.h"
#include "platform/display.h"
#include "platform/errors.h"
#include "platform/machine.h"
#include "platform/system.h"
#include "screens/screen_test_support.h"

namespace zentrik {
namespace {

const std::string keyF2("\0\x3C", 2);
const std::string keyF5("\0\x3F", 2);

class EditorTest : public ::testing::Test {
 protected:
  // Keys a tenth of a second apart, from one second on.
  void Type(const std::vector<std::string>& keys, double from = 1.0) {
    double at = from;
    for (const std::string& key : keys) {
      host.AddKey(at, key);
      at += 0.1;
    }
  }
  // Runs the editor until it leaves; false when it was still running at the time limit.
  bool Edit(const std::string& file) {
    try {
      EditLevelSet(file);
      return true;
    } catch (const QuitRequest&) {
      return false;
    }
  }

  checks::TempWorkDir dir;
  HeadlessHost host;
  MachineScope machine{host};
};

// (column, row, value) of the cells that are not empty.
std::vector<std::tuple<int, int, int>> Filled(const LevelCells& cells) {
  std::vector<std::tuple<int, int, int>> filled;
  for (int row = 2; row <= 11; ++row) {
    for (int column = 2; column <= 13; ++column) {
      if (cells[row - 2][column - 2] != 0)
        filled.emplace_back(column, row, cells[row - 2][column - 2]);
    }
  }
  return filled;
}

TEST_F(EditorTest, SavesTheCellsItWasGivenAndLeavesOnEsc) {
  host.SetTimeLimit(30);
  Type({"1", std::string(keyRight), "2", std::string(keyDown), "3", std::string(keyRight), "4",
        keyF2, std::string(keyEsc)});
  ASSERT_TRUE(Edit("new.dat"));
  const LevelSetFile saved = ReadLevelSetFile("new.dat");
  ASSERT_EQ(saved.reading.records.size(), 1u);
  EXPECT_EQ(Filled(DecodeLevelCells(saved.reading.records[0])),
            (std::vector<std::tuple<int, int, int>>{{2, 2, 1}, {3, 2, 2}, {3, 3, 3}, {4, 3, 4}}));
  EXPECT_EQ(checks::GetFile("new.dat"), "\">     :a" + std::string(52, ' ') + "\"\r\n");
}

TEST_F(EditorTest, EscAsksToSaveAChangedSet) {
  checks::PutFile("two.dat", LevelSetBytes({std::string(60, '='), std::string(60, '<')}));
  host.SetTimeLimit(60);
  // Level 2 gets a green block in its corner; Esc asks, Н leaves without saving.
  Type({std::string("\0\x51", 2), "4", std::string(keyEsc), std::string("Н"_cp)});
  ASSERT_TRUE(Edit("two.dat"));
  EXPECT_EQ(ReadLevelSetFile("two.dat").reading.records[1], std::string(60, '<'));
  // The same with Д saves first.
  Type({std::string("\0\x51", 2), "4", std::string(keyEsc), std::string("Д"_cp)}, 30);
  ASSERT_TRUE(Edit("two.dat"));
  EXPECT_EQ(ReadLevelSetFile("two.dat").reading.records[1], "a" + std::string(59, '<'));
  EXPECT_EQ(ReadLevelSetFile("two.dat").reading.records[0], std::string(60, '='));
}

TEST_F(EditorTest, TrialOfTheLevelComesBackToTheEditor) {
  host.SetTimeLimit(120);
  // A stone brick, F5; the announcement ends at a key, G ends the game in the launch
  // phase, and back in the editor a second stone and F2 are still taken.
  Type({"1", keyF5});
  Type({" ", "G"}, 6);
  Type({std::string(keyRight), "1", keyF2, std::string(keyEsc)}, 20);
  ASSERT_TRUE(Edit("trial.dat"));
  EXPECT_EQ(Filled(DecodeLevelCells(ReadLevelSetFile("trial.dat").reading.records.at(0))),
            (std::vector<std::tuple<int, int, int>>{{2, 2, 1}, {3, 2, 1}}));
  EXPECT_FALSE(std::filesystem::exists("Zentrik.his"));  // a trial enters no hall of fame
}

// The headless host, with a look at the screen whenever the editor waits for a key.
class WatchingHost final : public Host {
 public:
  std::int64_t NowNs() override { return inner.NowNs(); }
  void SleepUntilNs(std::int64_t timeNs) override { inner.SleepUntilNs(timeNs); }
  void WaitNextFrame() override { inner.WaitNextFrame(); }
  void IdleForKey(bool pollingOnly) override {
    inner.IdleForKey(pollingOnly);
    if (onIdle) onIdle();
  }
  bool QuitRequested() override { return inner.QuitRequested(); }
  HeadlessHost inner;
  std::function<void()> onIdle;
};

// The figures follow the level under edit between keys: an empty level has nothing to
// break, a row of stones across its top clears from all nine launch rows, within a
// second.
TEST(EditorFigures, FollowTheLevelWithinASecond) {
  checks::TempWorkDir dir;
  WatchingHost host;
  MachineScope machine(host);
  host.inner.SetTimeLimit(30);
  const double typed = 3;
  double at = typed;
  for (int column = 2; column <= 13; ++column) {
    host.inner.AddKey(at, "1");
    host.inner.AddKey(at + 0.05, keyRight);
    at += 0.1;
  }
  host.inner.AddKey(at + 3, keyEsc);
  host.inner.AddKey(at + 3.1, "N");
  const std::string_view rowsLabel = "Ряды"_cp;
  const std::string rows = std::string(rowsLabel) + "  ";
  double emptyAt = -1, stonesAt = -1;
  host.onIdle = [&] {
    if (ActivePage() != 0) return;
    const double now = host.inner.NowSeconds();
    if (emptyAt < 0 && testing::RowShowsText(0, 5, 32, "Нечего"_cp, 12)) emptyAt = now;
    if (now > at && stonesAt < 0 && testing::RowShowsText(0, 5, 32, rows + "9/9", 10))
      stonesAt = now;
  };
  EditLevelSet("row.dat");
  EXPECT_GE(emptyAt, 0);
  EXPECT_LT(emptyAt, 1.0);
  EXPECT_GT(stonesAt, at);
  EXPECT_LT(stonesAt, at + 1.0);
}

TEST_F(EditorTest, ChangesNotSavedAreKeptBesideTheSetWhenTheProgramIsEnded) {
  checks::PutFile("mine.dat", LevelSetBytes({std::string(60, '=')}));
  host.SetTimeLimit(5);  // then the program is told to end, as a closed window tells it
  Type({"4"});
  EXPECT_FALSE(Edit("mine.dat"));
  EXPECT_EQ(ReadLevelSetFile("mine.dat").reading.records[0], std::string(60, '='));
  EXPECT_EQ(ReadLevelSetFile("mine.dat.unsaved").reading.records[0], "b" + std::string(59, '='));
  // Nothing changed: nothing kept.
  Type({std::string(keyRight)}, 6);
  host.SetTimeLimit(10);
  std::filesystem::remove("mine.dat.unsaved");
  EXPECT_FALSE(Edit("mine.dat"));
  EXPECT_FALSE(std::filesystem::exists("mine.dat.unsaved"));
}

TEST_F(EditorTest, ABrokenSetIsNotOverwritten) {
  checks::PutFile("broken.dat", "GIF89a");
  host.SetTimeLimit(30);
  Type({"1", keyF2, std::string(keyEsc)});
  ASSERT_TRUE(Edit("broken.dat"));
  EXPECT_EQ(checks::GetFile("broken.dat"), "GIF89a");
}

}  // namespace
}  // namespace zentrik
