// Writes pictures of the pop-up screens, the play screen and the hall of fame for a person
// to look at, each on a fresh headless machine:
//   pictures [OUTDIR]     (default: pictures; the folder is made if missing)
// The play screen and its message box show level 1 of data/Zentrik.dat; the hall of fame
// is a new one holding four made-up players. The program runs in a temporary folder,
// removed at the end, so that no table of the user's is read or changed.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>

#include "flow/sprites.h"
#include "halloffame/hall_table.h"
#include "host/headless/headless_host.h"
#include "host/png/png_writer.h"
#include "levels/brick_field.h"
#include "platform/cp866.h"
#include "platform/display.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/host.h"
#include "platform/machine.h"
#include "platform/system.h"
#include "platform/tone.h"
#include "play/play_screen.h"
#include "screens/help.h"
#include "screens/in_game_menu.h"
#include "screens/lost_screens.h"

namespace zentrik {
namespace {

namespace fs = std::filesystem;

// The headless host, with a look at the machine after every tone wait.
class ShootingHost final : public Host {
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

fs::path outFolder;
int failures = 0;

void Shoot(const std::string& name) {
  const std::string path = (outFolder / name).string();
  if (WriteVisiblePng(path)) {
    std::printf("%s\n", path.c_str());
  } else {
    std::fprintf(stderr, "pictures: cannot write %s\n", path.c_str());
    ++failures;
  }
}

// Writes the shown picture once, at the first wait after `atSeconds`.
void ShootAt(ShootingHost& host, double atSeconds, const std::string& name) {
  host.onSleep = [&host, atSeconds, name] {
    if (host.inner.NowSeconds() < atSeconds) return;
    Shoot(name);
    host.onSleep = nullptr;
  };
}

// A play-screen stand-in on page 0 for the pop-ups to stand over: every attribute 1..15
// in stripes and blocks. Leaves Graphics16 with page 0 active and shown.
void DrawStandIn() {
  SetScreen(Graphics16, 0, 0);
  SetWindow(1, 1, 320, 200);
  for (int x = 1; x <= 320; ++x) DrawLine(x, 1, x, 200, 1 + (x * 7) % 15);
  for (int y = 1; y <= 200; y += 9) DrawLine(1, y, 320, y, 1 + (y % 15));
}

// The in-game menu with its second item chosen, shot once the blinking frame is white.
void InGameMenuPicture() {
  ShootingHost host;
  MachineScope machine(host);
  host.inner.SetTimeLimit(10);
  DrawStandIn();
  host.inner.AddKey(0.5, keyDown);
  int previousColour = -1;
  bool shot = false;
  host.onSleep = [&] {
    if (!shot && host.inner.NowSeconds() > 0.6 && previousColour == 15) {
      Shoot("in_game_menu.png");
      shot = true;
    }
    previousColour = CurrentForeground();
  };
  try {
    int menuChoice = 1;
    InGameMenu(menuChoice);
  } catch (const QuitRequest&) {  // the time limit ends the menu
  }
}

void HelpPicture() {
  ShootingHost host;
  MachineScope machine(host);
  host.inner.SetTimeLimit(10);
  DrawStandIn();
  host.inner.AddKey(1.0, "x");
  ShootAt(host, 0.5, "help.png");
  HelpScreen();
}

// Game over over the empty play screen, after two keys have ended the dots.
void GameOverPicture() {
  ShootingHost host;
  MachineScope machine(host);
  host.inner.SetTimeLimit(20);
  SpriteSet sprites;
  FillSpriteBanks(sprites);
  SetScreen(Graphics16, 0, 0);
  DrawPlayScreen(sprites.prize);
  host.inner.AddKey(1.0, "a");
  host.inner.AddKey(1.2, "b");
  GameOverScreen(2, 0);
  Shoot("game_over.png");
}

void HallOfFamePicture() {
  ShootingHost host;
  MachineScope machine(host);
  host.inner.SetTimeLimit(20);
  SpriteSet sprites;
  FillSpriteBanks(sprites);
  SetScreen(Graphics16, 0, 0);
  const PlayerNames playerNames{"", std::string("Иван"_cp), std::string("Мария"_cp), "Ann, 2nd",
                                std::string("Пётр"_cp)};
  PlayerNumbers playerScores{0, 1250, 980, 15, 7};
  UpdateHallOfFame({4, playerNames, playerScores}, sprites.field);
  Shoot("hall_of_fame.png");
}

// Player 1's first turn: the message box announcing it, then the play screen with the
// level drawn.
void PlayScreenPictures() {
  ShootingHost host;
  MachineScope machine(host);
  host.inner.SetTimeLimit(30);
  SpriteSet sprites;
  FillSpriteBanks(sprites);
  SetScreen(Graphics16, 0, 0);
  DrawPlayScreen(sprites.prize);
  ShowStatusValue(scoreColumn, 120);
  ShowStatusValue(livesColumn, 10);
  bool written = false;
  host.onSleep = [&] {
    if (written || ToneLog().size() <= 56) return;  // the announcement's tones have played
    written = true;
    Shoot("levels-message-box.png");
  };
  BrickField brickField{};
  PrepareLevel(brickField, TurnPlayer{1, 1, "Ann"}, sprites);
  Shoot("levels-play-screen.png");
}

// A temporary folder holding a copy of the shipped level file, made the working folder.
fs::path EnterTemporaryFolder() {
  std::string pattern = (fs::temp_directory_path() / "zentrik-pictures-XXXXXX").string();
  fs::path folder = mkdtemp(pattern.data());
  fs::copy_file(fs::path(ZENTRIK_SOURCE_DIR) / "data" / "Zentrik.dat", folder / "Zentrik.dat");
  fs::current_path(folder);
  SetProgramDirectory("");
  return folder;
}

}  // namespace
}  // namespace zentrik

int main(int argc, char** argv) {
  using namespace zentrik;
  namespace fs = std::filesystem;
  outFolder = fs::absolute(argc > 1 ? argv[1] : "pictures");
  const fs::path previous = fs::current_path();
  fs::path folder;
  try {
    fs::create_directories(outFolder);
    folder = EnterTemporaryFolder();
    InGameMenuPicture();
    HelpPicture();
    GameOverPicture();
    HallOfFamePicture();
    PlayScreenPictures();
  } catch (const ServiceError& error) {
    std::fprintf(stderr, "pictures: %s in %s\n", error.Name().c_str(), error.Place().c_str());
    ++failures;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "pictures: %s\n", error.what());
    ++failures;
  }
  fs::current_path(previous);
  if (!folder.empty()) fs::remove_all(folder);
  return failures == 0 ? 0 : 1;
}
