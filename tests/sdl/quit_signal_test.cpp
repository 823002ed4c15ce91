// The signals that ask the game to end (the terminal closed, Ctrl+C, kill, Ctrl+\) end it
// as its window's close does: status 0. The game runs in SDL's offscreen driver; each
// signal is sent at once, and held blocked until the game lets it through, so that it
// comes whatever the game is doing when it starts.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace zentrik {
namespace {

// The exit status of the game sent `signal` right after its start, or -1 when it ended
// otherwise (killed by the signal, say).
int StatusAfterSignal(int signal) {
  char folder[] = "/tmp/zentrik-signal-XXXXXX";
  EXPECT_NE(mkdtemp(folder), nullptr);
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string variable = *entry;
    const bool replaced = variable.starts_with("SDL_") || variable.starts_with("HOME=") ||
                          variable.starts_with("ASAN_OPTIONS=") ||
                          variable.starts_with("TSAN_OPTIONS=");
    if (!replaced) environment.push_back(variable);
  }
  // The offscreen driver's graphics libraries leak and race on their own: under the
  // sanitizers that would change the exit status this test is about.
  environment.insert(environment.end(), {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy",
                                         std::string("HOME=") + folder,
                                         "ASAN_OPTIONS=detect_leaks=0", "TSAN_OPTIONS=exitcode=0"});
  std::vector<char*> envp;
  envp.reserve(environment.size() + 1);
  for (std::string& variable : environment) envp.push_back(variable.data());
  envp.push_back(nullptr);

  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t blocked;
  sigemptyset(&blocked);
  sigaddset(&blocked, signal);
  posix_spawnattr_setsigmask(&attributes, &blocked);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addchdir_np(&actions, folder);
  char program[] = ZENTRIK_GAME_PROGRAM;
  char* argv[] = {program, nullptr};
  pid_t child = -1;
  EXPECT_EQ(posix_spawn(&child, program, &actions, &attributes, argv, envp.data()), 0);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  int status = 0;
  if (child > 0) {
    ::kill(child, signal);
    ::waitpid(child, &status, 0);
  }
  std::filesystem::remove_all(folder);
  return child > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(QuitSignals, EndTheGameWithStatusZero) {
  for (const int signal : {SIGHUP, SIGTERM, SIGINT, SIGQUIT}) {
    SCOPED_TRACE(strsignal(signal));
    EXPECT_EQ(StatusAfterSignal(signal), 0);
  }
}

}  // namespace
}  // namespace zentrik
