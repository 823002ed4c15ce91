// Pictures of the pop-up screens and the hall of fame for a person to look at. Disabled:
// run with --gtest_also_run_disabled_tests --gtest_filter='Screenshots.*'; the PNG files
// go to screenshots/ in the build directory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "flow/sprites.h"
#include "halloffame/hall_table.h"
#include "host/png/png_writer.h"
#include "platform/cp866.h"
#include "platform/display.h"
#include "platform/errors.h"
#include "platform/machine.h"
#include "platform/system.h"
#include "play/play_screen.h"
#include "screens/help.h"
#include "screens/in_game_menu.h"
#include "screens/lost_screens.h"
#include "screens/screen_test_support.h"

namespace zentrik {
namespace {

namespace fs = std::filesystem;

std::string ShotPath(const std::string& name) {
  const fs::path folder = fs::path(ZENTRIK_BUILD_DIR) / "screenshots";
  // Does nothing when the folder is already there, so each shot can call it.
  fs::create_directories(folder);
  return (folder / name).string();
}

// Writes the shown picture once, at the first wait after `atSeconds`.
void ShootAt(testing::RecordingHost& host, double atSeconds, const std::string& name) {
  // The time and the name are copied because the hook runs after ShootAt has returned; the host is
  // held by reference, being the owner of the hook.
  host.onSleep = [&host, atSeconds, name] {
    if (host.inner.NowSeconds() < atSeconds) return;
    EXPECT_TRUE(WriteVisiblePng(ShotPath(name)));
    // Makes it a single shot. This stays the last statement, since it destroys the lambda together
    // with its captures.
    host.onSleep = nullptr;
  };
}

TEST(Screenshots, DISABLED_InGameMenuWithTheSecondItemChosen) {
  testing::RecordingHost host;
  MachineScope machine(host);
  host.inner.SetTimeLimit(10);
  testing::DrawTestPicture(0);
  host.inner.AddKey(0.5, keyDown);
  // The frame is drawn after each pass's pause: shoot once it has been drawn white.
  int previousColour = -1;
  bool shot = false;
  host.onSleep = [&] {
    // Needs both a time after the Down key at 0.5 s and white as the colour of the wait before: by
    // now the frame has been drawn in it.
    if (!shot && host.inner.NowSeconds() > 0.6 && previousColour == 15) {
      EXPECT_TRUE(WriteVisiblePng(ShotPath("in_game_menu.png")));
      shot = true;
    }
    // Set after the test above, so that it holds the colour of the previous wait.
    previousColour = CurrentForeground();
  };
  // No key closes the menu; the ten-second limit does, by QuitRequest.
  EXPECT_THROW(
      {
        int menuChoice = 1;
        InGameMenu(menuChoice);
      },
      QuitRequest);
}

TEST(Screenshots, DISABLED_HelpPage) {
  testing::RecordingHost host;
  MachineScope machine(host);
  host.inner.SetTimeLimit(10);
  testing::DrawTestPicture(0);
  host.inner.AddKey(1.0, "x");
  // Half a second before the key that closes the page.
  ShootAt(host, 0.5, "help.png");
  HelpScreen();
}

TEST(Screenshots, DISABLED_GameOverWithDots) {
  testing::RecordingHost host;
  MachineScope machine(host);
  host.inner.SetTimeLimit(20);
  SpriteSet sprites;
  // The banks must be filled before DrawPlayScreen takes the prize sprites from them.
  FillSpriteBanks(sprites);
  SetScreen(Graphics16, 0, 0);
  DrawPlayScreen(sprites.prize);
  host.inner.AddKey(1.0, "a");
  // Ends the dots 0.2 s after the first key ended the first wait; the finished screen still stands
  // when the picture is taken.
  host.inner.AddKey(1.2, "b");
  GameOverScreen(2, 0);
  EXPECT_TRUE(WriteVisiblePng(ShotPath("game_over.png")));
}

TEST(Screenshots, DISABLED_HallOfFame) {
  const fs::path previous = fs::current_path();
  std::string pattern = (fs::temp_directory_path() / "zentrik-shot-XXXXXX").string();
  // mkdtemp writes the final name over the X's in place, hence the modifiable string.
  const fs::path directory = mkdtemp(pattern.data());
  // Files opened by a relative path now land in the temporary directory, not in the one the tests
  // were started from.
  fs::current_path(directory);
  {
    testing::RecordingHost host;
    MachineScope machine(host);
    host.inner.SetTimeLimit(20);
    SpriteSet sprites;
    FillSpriteBanks(sprites);
    SetScreen(Graphics16, 0, 0);
    // Four players at indexes 1 to 4; entry 0 of both lists is only a filler.
    PlayerNames playerNames{"", std::string("Иван"_cp), std::string("Мария"_cp), "Ann, 2nd",
                            std::string("Пётр"_cp)};
    PlayerNumbers playerScores{0, 1250, 980, 15, 7};
    UpdateHallOfFame({4, playerNames, playerScores}, sprites.field);
    EXPECT_TRUE(WriteVisiblePng(ShotPath("hall_of_fame.png")));
  }
  // Leave the directory before deleting it.
  fs::current_path(previous);
  fs::remove_all(directory);
}

}  // namespace
}  // namespace zentrik
