// Zentrik: the game on the SDL host, with its command line; the level editor on the
// same host.
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "editor/editor.h"
#include "flow/entry.h"
#include "host/headless/headless_host.h"
#include "host/program/command_line.h"
#include "host/program/program_files.h"
#include "host/sdl/sdl_program.h"
#include "levelcheck/check_levels.h"
#include "levels/level_set.h"
#include "platform/machine.h"

namespace {

// The set the editor edits, for the editor's entry on the game thread.
std::string editedFile;

// A command line the game cannot run with: one line saying why, the usage, status 2.
int Refuse(const std::string& why) {
  std::fprintf(stderr, "zentrik: %s\n%s", why.c_str(), zentrik::UsageText().c_str());
  return 2;
}

// A level set that cannot be played or edited: the file, the line and what is wrong,
// status 2.
int RefuseSet(const std::string& complaint) {
  std::fprintf(stderr, "zentrik: %s\n", complaint.c_str());
  return 2;
}

// The editor on the set named, or on a new one in the per-user folder. A file that
// exists must be a level set; a missing one becomes a new set when saved.
int Edit(const zentrik::ProgramOptions& options) {
  std::string why;
  editedFile = options.editFile.empty() ? zentrik::NewLevelSetPath(why) : options.editFile;
  if (editedFile.empty()) return RefuseSet("no place for a new level set: " + why);
  std::error_code error;
  if (std::filesystem::exists(editedFile, error)) {
    const std::string complaint =
        zentrik::LevelSetComplaint(editedFile, zentrik::ReadLevelSetFile(editedFile));
    if (!complaint.empty()) return RefuseSet(complaint);
  }
  return zentrik::RunSdlProgram([] { return zentrik::RunEditor(editedFile); }, options);
}

// The level check of every level of a set, without a window: on the headless host,
// whose virtual time lets the ball cycles run as fast as they can.
int CheckLevels(const std::string& file) {
  const std::string complaint = zentrik::LevelSetComplaint(file, zentrik::ReadLevelSetFile(file));
  if (!complaint.empty()) return RefuseSet(complaint);
  zentrik::HeadlessHost host;
  zentrik::MachineScope machine(host);
  return zentrik::PrintLevelChecks(zentrik::ReadLevelSetFile(file).reading.records, stdout);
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
    case zentrik::CommandAction::CheckLevels: return CheckLevels(command.checkFile);
    case zentrik::CommandAction::Run: break;
  }
  if (command.options.edit) return Edit(command.options);
  const std::string& levels = command.options.levelFile;
  if (!levels.empty()) {
    std::string why;
    if (!zentrik::LevelFileReadable(levels, why)) {
      return Refuse("cannot read the level file '" + levels + "': " + why);
    }
    // Checked whole at the start, so that a broken set never reaches a game.
    const std::string complaint =
        zentrik::LevelSetComplaint(levels, zentrik::ReadLevelSetFile(levels));
    if (!complaint.empty()) return RefuseSet(complaint);
  }
  return zentrik::RunSdlProgram(zentrik::RunProgram, command.options);
}
