#pragma once
// The game's command line: the options, their parsing (a pure function, so it is tested
// as a table) and the usage text.
#include <span>
#include <string>
#include <string_view>

namespace zentrik {

struct ProgramOptions {
  bool fullscreen = false;
  int windowScale = 0;     // the window is k x 320x240; 0: the largest that fits the display
  std::string levelFile;   // empty: Zentrik.dat from its usual places
  bool userFiles = false;  // the hall of fame and screenshots in the per-user folder
  int volumePercent = 100;
  bool edit = false;     // the level editor instead of the game
  std::string editFile;  // the set it edits; empty: a new set in the per-user folder
};

enum class CommandAction { Run, ShowHelp, ShowVersion, CheckLevels, Refuse };

struct CommandLine {
  CommandAction action = CommandAction::Run;
  ProgramOptions options;
  std::string error;      // Refuse: one line naming the option or value at fault
  std::string checkFile;  // CheckLevels: the set to check, without a window
};

inline constexpr int maxWindowScale = 12;

// Parses the arguments after the program's name. Options take their value as the next
// argument or after "=" (--scale 3, --scale=3). Parsing stops at --help, --version or the
// first fault.
CommandLine ParseCommandLine(std::span<const std::string_view> arguments);

// The usage, ending with a line end.
std::string UsageText();
// "Zentrik 1.0.0"
std::string VersionText();

}  // namespace zentrik
