// The program as a player meets it: the intro, the main menu, the player set-up, a game
// and the way out, each run from the program entry with a key script.
#include <gtest/gtest.h>

#include <string>

#include "platform/cp866.h"
#include "replay_checks.h"

namespace zentrik::e2e {
namespace {

// With no key the intro ends and the menu stands complete well before this moment.
constexpr double menuReady = 15;

std::string At(double seconds, std::string_view entry) {
  return std::to_string(seconds) + " " + std::string(entry) + "\n";
}

// --- The intro ------------------------------------------------------------------------

struct IntroTimes {
  double logoLit = -1;    // the logo's fill has come up to full red
  double menuShown = -1;  // the selector stands on item 1 of the menu
};

class IntroTest : public ReplayTest {
 protected:
  IntroTimes RunIntro(std::string_view script) {
    IntroTimes times;
    Run(script, [&times](double seconds) {
      if (times.logoLit < 0 && CurrentMode() == Graphics256 && PaletteEntry(8) == 60) {
        times.logoLit = seconds;
      }
      if (times.menuShown < 0 && CurrentMode() == Graphics16 && VisiblePage() == 0) {
        PresentedFrame frame;
        SnapshotVisible(frame);
        if (SelectorOnItem(frame, 1)) times.menuShown = seconds;
      }
    });
    return times;
  }
};

TEST_F(IntroTest, RunsToTheMenuWithoutAKeyAndOnlyItsLastWaitIsShortened) {
  const IntroTimes unhurried = RunIntro("20 quit\n");
  ASSERT_GT(unhurried.logoLit, 0);
  ASSERT_GT(unhurried.menuShown, unhurried.logoLit);

  // A key during the black pause waits in the buffer: the fades run in full and the
  // final wait ends after its first pause.
  const IntroTimes early = RunIntro("1 Space\n20 quit\n");
  EXPECT_DOUBLE_EQ(early.logoLit, unhurried.logoLit);
  const double saved = unhurried.menuShown - early.menuShown;
  EXPECT_NEAR(saved, 299 * 3 * 2048.0 / 1193182, 0.03);  // 299 pauses of 3 tone steps

  // A key half a second into the final wait saves the rest of it.
  const IntroTimes late = RunIntro(At(unhurried.logoLit + 0.5, "Space") + "20 quit\n");
  EXPECT_DOUBLE_EQ(late.logoLit, unhurried.logoLit);
  EXPECT_NEAR(unhurried.menuShown - late.menuShown, saved - 0.5, 0.03);
}

TEST_F(ReplayTest, IntroShowsMonogramThenLandscapeAndLogo) {
  const ReplayResult result = Run("4.5 snap fade.png\n10 snap logo.png\n11 quit\n");
  const ReplaySnapshot* fade = Snap(result, "fade.png");
  const ReplaySnapshot* logo = Snap(result, "logo.png");
  ASSERT_TRUE(fade && logo);
  EXPECT_EQ(fade->mode, Graphics256);
  // The word "Представляет..." in its own attribute 6, row 17 from column 14.
  bool wordDrawn = false;
  for (int column = 13 * 8; column < 28 * 8; ++column) {
    for (int row = 16 * 8; row < 17 * 8; ++row) wordDrawn |= Pixel(fade->frame, column, row) == 6;
  }
  EXPECT_TRUE(wordDrawn);
  // Sky bands above the horizon, ground below, logo letters in attribute 8 (the fill)
  // on its baseline row 115 between columns 39 and 279.
  EXPECT_EQ(Pixel(logo->frame, 5, 10), 1);
  EXPECT_EQ(Pixel(logo->frame, 5, 90), 5);
  EXPECT_EQ(Pixel(logo->frame, 300, 150), 6);
  EXPECT_EQ(Pixel(logo->frame, 47, 113), 8);  // inside the Z's lower bar
  EXPECT_EQ(Pixel(logo->frame, 30, 113), 6);  // the ground left of the logo
}

// --- Selecting ------------------------------------------------------------------------

TEST_F(ReplayTest, SelectorWrapsRoundBothWays) {
  const ReplayResult result = Run(
      At(menuReady, "snap first.png") + At(16, "Up") + At(17, "snap up.png") + At(17.5, "Down") +
      At(18.5, "snap down.png") + At(19, "Right") + At(20, "snap right.png") + "21 quit\n");
  EXPECT_TRUE(SelectorOnItem(Snap(result, "first.png")->frame, 1));
  EXPECT_TRUE(SelectorOnItem(Snap(result, "up.png")->frame, 5));
  EXPECT_FALSE(SelectorOnItem(Snap(result, "up.png")->frame, 1));
  EXPECT_TRUE(SelectorOnItem(Snap(result, "down.png")->frame, 1));
  // Keys other than Up, Down and Enter only redraw the selector.
  EXPECT_TRUE(SelectorOnItem(Snap(result, "right.png")->frame, 1));
  const PresentedFrame& menu = Snap(result, "first.png")->frame;
  EXPECT_TRUE(ShowsText(menu, 12, 12, "ИГРАЕТ ОДИН ЧЕЛОВЕК"_cp, 9));
  EXPECT_TRUE(ShowsText(menu, 20, 12, "ВЫЙТИ ИЗ ИГРЫ"_cp, 9));
}

TEST_F(ReplayTest, ChooserWrapsBetweenOneAndEight) {
  const ReplayResult result =
      Run(At(menuReady, "Down") + At(16, "Enter") + At(18, "snap one.png") + At(18.5, "Left") +
          At(19, "snap eight.png") + At(19.5, "Right") + At(20, "snap back.png") + At(20.5, "Esc") +
          At(23, "snap menu.png") + "24 quit\n");
  const PresentedFrame& one = Snap(result, "one.png")->frame;
  EXPECT_TRUE(ShowsText(one, 12, 13, "СКОЛЬКО ЧЕЛОВЕК ?"_cp, 9));
  EXPECT_TRUE(ChooserOn(one, 1));
  EXPECT_TRUE(ChooserOn(Snap(result, "eight.png")->frame, 8));
  EXPECT_TRUE(ChooserOn(Snap(result, "back.png")->frame, 1));
  // Esc brings the menu back with the selector on the item chosen last.
  EXPECT_TRUE(SelectorOnItem(Snap(result, "menu.png")->frame, 2));
}

// --- The sound switch -----------------------------------------------------------------

TEST_F(ReplayTest, SwitchChirpsWhenTurnedOffAndNotWhenTurnedOn) {
  const ReplayResult result = Run(At(menuReady, "Down") + At(16, "Down") + At(17, "Down") +
                                  At(18, "Enter") + At(19, "snap off.png") + At(20, "Enter") +
                                  At(21, "snap on.png") + At(22, "Up") + "23 quit\n");
  EXPECT_TRUE(HeardBetween(result, 18, 19));
  EXPECT_FALSE(HeardBetween(result, 20, 21));
  EXPECT_TRUE(HeardBetween(result, 22, 23));  // the burble of Up, with the sound back on
  const PresentedFrame& off = Snap(result, "off.png")->frame;
  EXPECT_TRUE(ShowsText(off, 18, 12, "ЗВУК: ОТКЛЮЧЁН"_cp, 9));
  EXPECT_TRUE(SelectorOnItem(off, 4));
  EXPECT_TRUE(ShowsText(Snap(result, "on.png")->frame, 18, 12, "ЗВУК: ВКЛЮЧЁН "_cp, 9));
}

// --- Leaving --------------------------------------------------------------------------

TEST_F(ReplayTest, LastItemWipesToBlackAndPrintsTheExitText) {
  bool lastGraphicsBlack = false;
  const ReplayResult result = Run(At(menuReady, "Up") + At(16, "Enter") + "30 quit\n", [&](double) {
    if (CurrentMode() == Graphics16) {
      bool black = true;
      for (int c = 0; c < 320 && black; c += 7) {
        for (int r = 0; r < 200 && black; r += 3) {
          black = PageAttribute(VisiblePage(), c, r) == 0;
        }
      }
      lastGraphicsBlack = black;
    }
  });
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_LT(result.endSeconds, 20);
  EXPECT_TRUE(lastGraphicsBlack);  // the last 16-colour screen shown before the text
  ASSERT_EQ(result.finalMode, Text80);
  ASSERT_EQ(result.finalText.size(), 25u);
  EXPECT_NE(result.finalText[0].find_first_not_of(' '), std::string::npos);
  for (std::size_t row = 3; row < 25; ++row) {
    EXPECT_EQ(result.finalText[row].find_first_not_of(' '), std::string::npos) << row;
  }
}

}  // namespace
}  // namespace zentrik::e2e
