#include "screens/lost_screens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp866.h"
#include "platform/display.h"
#include "platform/machine.h"
#include "platform/system.h"
#include "screens/screen_test_support.h"

namespace zentrik {
namespace {

using testing::PagePicture;
using testing::Picture;
using testing::RecordingHost;

// The play area x = 56..320, y = 9..168 is screen columns 55..319, rows 32..191.
bool InPlayArea(int column, int row) { return column >= 55 && row >= 32 && row <= 191; }

TEST(BallLostScreen, SweepsThePlayAreaBlackAndLeavesTheRestAlone) {
  RecordingHost host;
  MachineScope machine(host);
  host.inner.SetTimeLimit(20);
  testing::DrawTestPicture(0);
  const Picture before = PagePicture(0);

  BallLostScreen();

  const Picture after = PagePicture(0);
  for (int row = 0; row < 200; ++row) {
    for (int column = 0; column < 320; ++column) {
      const int i = row * 320 + column;
      if (InPlayArea(column, row)) {
        ASSERT_EQ(after[i], 0) << "play area, column " << column << ", row " << row;
      } else {
        ASSERT_EQ(after[i], before[i]) << "outside, column " << column << ", row " << row;
      }
    }
  }
  // 133 silent pauses of 0.3 ticks (17.2 ms) and the box's opening: about 2.6 s.
  EXPECT_NEAR(host.inner.NowSeconds(), 133 * 0.0172 + 0.3, 0.15);
}

struct GameOverTextCase {
  int playerCount;
  int column;
  std::string_view line;
};

TEST(GameOverScreen, SaysGameOverWithALineForOneOrSeveralPlayers) {
  const GameOverTextCase cases[] = {
      {1, 14, "Поиграл,дай другим!"_cp},
      {2, 15, "Поиграли, хватит!"_cp},
      {8, 15, "Поиграли, хватит!"_cp},
  };
  for (const GameOverTextCase& c : cases) {
    SCOPED_TRACE(c.playerCount);
    RecordingHost host;
    MachineScope machine(host);
    host.inner.SetTimeLimit(30);
    testing::DrawTestPicture(0);
    const Picture before = PagePicture(0);
    host.inner.AddKey(1.0, "a");  // ends the first wait
    host.inner.AddKey(1.5, "b");  // ends the dots

    GameOverScreen(c.playerCount, 0);

    // The dots (attribute 4) may fall on the text; they are left out of the comparison.
    EXPECT_TRUE(testing::RowShowsText(0, 13, 19, "GAME OVER", 14, 4));
    EXPECT_TRUE(testing::RowShowsText(0, 14, c.column, c.line, 11, 4));
    const Picture after = PagePicture(0);
    int redDots = 0;
    for (int row = 0; row < 200; ++row) {
      for (int column = 0; column < 320; ++column) {
        const int i = row * 320 + column;
        if (!InPlayArea(column, row)) {
          ASSERT_EQ(after[i], before[i]) << "outside, column " << column << ", row " << row;
        } else if (after[i] == 4) {
          ++redDots;
        }
      }
    }
    EXPECT_GT(redDots, 100) << "half a second of dots";
    // Outside the box the play area is dark grey or red.
    EXPECT_EQ(PageAttribute(0, 60, 40) == 8 || PageAttribute(0, 60, 40) == 4, true);
  }
}

struct GameOverWaitCase {
  const char* label;
  bool keyWaiting;  // a key typed ahead before the screen opens
  std::vector<double> keyTimes;
  int expectedPaletteSettings;  // in the first wait
  double endsAt;                // the key that ends the dots
};

TEST(GameOverScreen, FirstKeyEndsOnlyTheFirstWaitAndEarlyKeysAreDiscarded) {
  // The box opens in about 0.3 s; then 500 palette settings at 1/70 s, about 7.1 s.
  const GameOverWaitCase cases[] = {
      {"a key in the first wait, a second for the dots", false, {3.0, 9.0}, 190, 9.0},
      {"keys before the screen and while the box opens are discarded",
       true,
       {0.1, 12.0},
       500,
       12.0},
      {"no key in the first wait", false, {10.0}, 500, 10.0},
  };
  for (const GameOverWaitCase& c : cases) {
    SCOPED_TRACE(c.label);
    RecordingHost host;
    MachineScope machine(host);
    host.inner.SetTimeLimit(30);
    testing::DrawTestPicture(0);
    for (const double at : c.keyTimes) host.inner.AddKey(at, "k");
    if (c.keyWaiting) PushKey("k");

    GameOverScreen(1, 0);

    EXPECT_NEAR(host.frameWaits, c.expectedPaletteSettings, 5);
    EXPECT_GE(host.inner.NowSeconds(), c.endsAt);
    EXPECT_LT(host.inner.NowSeconds(), c.endsAt + 0.01);
    EXPECT_EQ(ReadKey(), "");
  }
}

}  // namespace
}  // namespace zentrik
