// Without a display the game ends at once with one line on standard error and status
// 1, instead of running on unseen in a driver that draws into memory.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "host/sdl/sdl_program.h"

namespace zentrik {
namespace {

TEST(NoDisplay, OnlyDriversThatShowAWindowAreOffered) {
  struct Case {
    std::vector<std::string> available;
    bool waylandReachable;
    std::string offered;
  };
  const Case cases[] = {
      {{"x11", "wayland", "KMSDRM", "offscreen", "dummy", "evdev"}, true, "x11,wayland,KMSDRM"},
      {{"x11", "wayland", "KMSDRM", "offscreen", "dummy", "evdev"}, false, "x11,KMSDRM"},
      {{"wayland", "x11"}, true, "wayland,x11"},
      {{"offscreen", "dummy"}, true, ""},
      {{}, true, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WindowingDrivers(c.available, c.waylandReachable), c.offered);
}

struct Ended {
  int status = -1;  // the exit status, or -1 when it did not end by itself
  std::string errorOutput;
};

// This process's environment changed as given ("NAME=VALUE" sets a variable, "NAME"
// alone removes it).
std::vector<std::string> ChangedEnvironment(const std::vector<std::string>& changes) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string variable = *entry;
    bool changed = false;
    for (const std::string& change : changes) {
      const std::string name = change.substr(0, change.find('='));
      if (variable.starts_with(name + "=")) changed = true;
    }
    if (!changed) environment.push_back(variable);
  }
  for (const std::string& change : changes) {
    if (change.find('=') != std::string::npos) environment.push_back(change);
  }
  return environment;
}

// Runs the game in an empty folder with the environment changed as given, and collects
// its standard error; a game still running after 20 s is killed.
Ended RunGame(const std::vector<std::string>& changes) {
  std::vector<std::string> environment = ChangedEnvironment(changes);
  std::vector<char*> envp;
  envp.reserve(environment.size() + 1);
  for (std::string& variable : environment) envp.push_back(variable.data());
  envp.push_back(nullptr);

  char folder[] = "/tmp/zentrik-nodisplay-XXXXXX";
  EXPECT_NE(mkdtemp(folder), nullptr);
  int pipeEnds[2];
  EXPECT_EQ(pipe2(pipeEnds, O_CLOEXEC), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  char program[] = ZENTRIK_GAME_PROGRAM;
  char* argv[] = {program, nullptr};
  pid_t child = -1;
  const int spawned = posix_spawn(&child, program, &actions, nullptr, argv, envp.data());
  std::filesystem::current_path(previous);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[1]);
  Ended ended;
  EXPECT_EQ(spawned, 0);
  bool open = spawned == 0;
  while (open) {
    pollfd reading{pipeEnds[0], POLLIN, 0};
    if (poll(&reading, 1, 20'000) <= 0) break;
    char buffer[512];
    const ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
    if (got <= 0) open = false;
    if (got > 0) ended.errorOutput.append(buffer, static_cast<std::size_t>(got));
  }
  close(pipeEnds[0]);
  if (spawned == 0) {
    if (open) kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    if (!open && WIFEXITED(status)) ended.status = WEXITSTATUS(status);
  }
  std::filesystem::remove_all(folder);
  return ended;
}

TEST(NoDisplay, TheChosenDriverFailingEndsTheGameWithOneLine) {
  const Ended ended = RunGame({"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER=x11"});
  EXPECT_EQ(ended.status, 1);
  EXPECT_TRUE(ended.errorOutput.starts_with("zentrik: cannot open a window: "))
      << ended.errorOutput;
  EXPECT_NE(ended.errorOutput.find("x11"), std::string::npos) << ended.errorOutput;
  EXPECT_EQ(ended.errorOutput.find('\n'), ended.errorOutput.size() - 1) << ended.errorOutput;
}

// With no driver chosen SDL would fall back to drawing into memory; with a runtime
// folder and without one (where Wayland cannot be reached). A machine with a graphics
// device could open a console display here instead, so it is left out.
TEST(NoDisplay, NoDisplayAtAllEndsTheGameWithOneLine) {
  if (std::filesystem::exists("/dev/dri")) GTEST_SKIP() << "a graphics device could show the game";
  const std::string runtime = "XDG_RUNTIME_DIR=" + std::filesystem::temp_directory_path().string();
  for (const std::string& runtimeFolder : {runtime, std::string("XDG_RUNTIME_DIR")}) {
    SCOPED_TRACE(runtimeFolder);
    const Ended ended = RunGame({"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", runtimeFolder});
    EXPECT_EQ(ended.status, 1);
    EXPECT_TRUE(ended.errorOutput.starts_with("zentrik: cannot open a window: "))
        << ended.errorOutput;
    EXPECT_EQ(ended.errorOutput.find('\n'), ended.errorOutput.size() - 1) << ended.errorOutput;
  }
}

}  // namespace
}  // namespace zentrik
