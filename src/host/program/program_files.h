#pragma once
// The places of the game's files for one run of the native program: the level file beside
// the executable or in the installed data folder, the player's files in the current
// folder or the per-user folder, another level file when the command line names one.
#include <string>

#include "host/program/command_line.h"

namespace zentrik {

// Sets the file places of the installed machine from the options.
void SetUpProgramFiles(const ProgramOptions& options);
// Where F12 saves screenshots: the player's folder, made when missing, or the current one.
std::string ScreenshotDirectory();
// Where the editor keeps a new set when none is named: levels.dat in the per-user
// folder (made when missing), or levels2.dat, levels3.dat... when that one exists.
// Empty, with the reason in `why`, when there is no such folder.
std::string NewLevelSetPath(std::string& why);
// False, with the reason in `why`, when the level file named on the command line cannot
// be read.
bool LevelFileReadable(const std::string& path, std::string& why);

}  // namespace zentrik
