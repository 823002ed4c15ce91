// The hall of fame of whole games: games ending together into one folder, each a
// process of its own, keep every entry; a game whose window is closed, or that is sent
// SIGTERM, while its game-over dots are sprinkled still saves its score.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/quit_signals.h"
#include "replay_checks.h"

namespace zentrik::e2e {
namespace {

using namespace std::string_literals;

// A one-player game of `name`: the offered name cleared and `name` typed, the ball
// launched, G to end the game at 40 s; the game-over dots are sprinkled from about 50 s
// until a key. `end` is what follows.
std::string Game(const std::string& name, const std::string& end) {
  std::string script = "15 Enter\n";
  for (int k = 0; k < 7; ++k) script += "17." + std::to_string(k) + " Backspace\n";
  return script + "18 type " + name + "\n19 Enter\n24 Space\n40 G\n" + end;
}

// Red dots on the dark grey play area: the game-over screen is waiting for its key.
bool SprinklesDots(const PresentedFrame& frame) {
  int red = 0;
  for (int y = 40; y < 180; ++y) {
    for (int x = 60; x < 300; ++x)
      red += frame.pixels[static_cast<std::size_t>(y * frame.width + x)] == 4;
  }
  return red > 1000;
}

// Games ending at once, each a replay process of its own in this folder: every one of
// their entries is in the table afterwards.
TEST_F(ReplayTest, GamesEndingTogetherKeepEveryEntry) {
  const std::string replay = std::string(ZENTRIK_BUILD_DIR) + "/zentrik_replay";
  for (const int games : {2, 4, 8}) {
    SCOPED_TRACE(std::to_string(games) + " games");
    std::filesystem::remove("Zentrik.his");
    std::vector<pid_t> children;
    for (int g = 1; g <= games; ++g) {
      const std::string scriptName = "game" + std::to_string(g) + ".txt";
      std::ofstream(scriptName) << Game("Racer" + std::to_string(g),
                                        "60 Space\n66 Space\n70 quit\n");
      std::vector<std::string> arguments = {replay,      scriptName, "--wav",
                                            "/dev/null", "--data",   ZENTRIK_BUILD_DIR};
      std::vector<char*> argv;
      argv.reserve(arguments.size() + 1);
      for (std::string& argument : arguments) argv.push_back(argument.data());
      argv.push_back(nullptr);
      posix_spawn_file_actions_t actions;
      posix_spawn_file_actions_init(&actions);
      posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
      pid_t child = -1;
      EXPECT_EQ(posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ), 0);
      posix_spawn_file_actions_destroy(&actions);
      children.push_back(child);
    }
    for (const pid_t child : children) {
      int status = 0;
      ::waitpid(child, &status, 0);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const std::string hall = HallFile();
    for (int g = 1; g <= games; ++g) {
      EXPECT_NE(hall.find("\"Racer" + std::to_string(g) + "\","), std::string::npos) << hall;
    }
  }
}

// The window closed, or SIGTERM, while the dots are sprinkled: the program ends with
// status 0 and the table holds the game's score.
TEST_F(ReplayTest, AGameEndedOnItsGameOverScreenStillSavesItsScore) {
  CatchQuitSignals();
  for (const bool signal : {false, true}) {
    SCOPED_TRACE(signal ? "SIGTERM" : "the window closed");
    std::filesystem::remove("Zentrik.his");
    const std::string end = "59 snap dots.png\n" + std::string(signal ? "" : "60 quit\n");
    bool sent = false;
    const ReplayResult result = Run(Game("Alpha", end), [&](double seconds) {
      if (signal && !sent && seconds >= 60) {
        sent = true;
        ::raise(SIGTERM);
      }
    });
    ForgetQuitSignal();
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_LT(result.endSeconds, 61);
    EXPECT_TRUE(SprinklesDots(Snap(result, "dots.png")->frame));
    EXPECT_TRUE(HallFile().starts_with("\"Alpha\",")) << HallFile();
  }
}

// A table torn in its last record, or with a garbage line or a byte 0 in a record: the
// next game ends with status 0, the table keeps the sound records and the game's entry,
// and the damaged file is kept beside it.
TEST_F(ReplayTest, AGameAfterADamagedTableSavesASoundOne) {
  const std::string sound = "\"Ann\",900\r\n\"Bob\",800\r\n";
  const std::string damaged[] = {sound + "\"Ci", "\"Ann\",900\r\nno record here\r\n\"Bob\",800\r\n",
                                 "\"Ann\",900\r\n\"Cid\",7\0"
                                 "00\r\n\"Bob\",800\r\n"s};
  for (const std::string& file : damaged) {
    SCOPED_TRACE(file);
    for (const auto& entry : std::filesystem::directory_iterator("."))
      std::filesystem::remove(entry.path());
    std::ofstream("Zentrik.his", std::ios::binary) << file;
    const ReplayResult result = Run(Game("Alpha", "60 Space\n66 Space\n70 quit\n"));
    EXPECT_EQ(result.exitStatus, 0);
    const std::string hall = HallFile();
    EXPECT_TRUE(hall.starts_with(sound + "\"Alpha\",")) << hall;
    int kept = 0;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
      if (!entry.path().filename().string().starts_with("Zentrik.his.damaged-")) continue;
      std::ifstream copy(entry.path(), std::ios::binary);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copy), {}), file);
      ++kept;
    }
    EXPECT_EQ(kept, 1);
  }
}

}  // namespace
}  // namespace zentrik::e2e
