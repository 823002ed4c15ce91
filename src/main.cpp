// Zentrik: the game on the SDL host, with its command line.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "flow/entry.h"
#include "host/sdl/command_line.h"
#include "host/sdl/program_files.h"
#include "host/sdl/sdl_program.h"

namespace {

// A command line the game cannot run with: one line saying why, the usage, status 2.
int Refuse(const std::string& why) {
  std::fprintf(stderr, "zentrik: %s\n%s", why.c_str(), zentrik::UsageText().c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const zentrik::CommandLine command = zentrik::ParseCommandLine(arguments);
  switch (command.action) {
    case zentrik::CommandAction::ShowHelp:
      std::fputs(zentrik::UsageText().c_str(), stdout);
      return 0;
    case zentrik::CommandAction::ShowVersion:
      std::printf("%s\n", zentrik::VersionText().c_str());
      return 0;
    case zentrik::CommandAction::Refuse: return Refuse(command.error);
    case zentrik::CommandAction::Run: break;
  }
  std::string why;
  const std::string& levels = command.options.levelFile;
  if (!levels.empty() && !zentrik::LevelFileReadable(levels, why)) {
    return Refuse("cannot read the level file '" + levels + "': " + why);
  }
  return zentrik::RunSdlProgram(zentrik::RunProgram, command.options);
}
