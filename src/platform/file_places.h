#pragma once
// Where the text file channel finds the files it reads and keeps the files it writes.
// A relative name is read from the first of these folders that holds it: the player's
// folder (when one is set), the current folder, the executable's folder, the installed
// data folder. Files are written into the player's folder, or the current folder when
// none is set. A name may be replaced by a path of its own (another level file).
#include <string>
#include <string_view>
#include <vector>

namespace zentrik {

// The installed data folder (share/zentrik), empty for none.
void SetInstalledDataDirectory(std::string directory);
// The folder of the files the program writes (the hall of fame, screenshots), created
// with mode 0700 when first written to; empty: the current folder.
void SetPlayerDirectory(std::string directory);
// Opening `name` opens `path` instead, with no search.
void SetReplacedFile(std::string name, std::string path);

// The paths tried in order when `name` is opened for reading.
std::vector<std::string> InputPaths(std::string_view name);
// The folder files are written into: the player's folder, or "." for the current one.
std::string WritingDirectory();
// Creates the player's folder when it is missing: 0, or the errno of the failure.
int PreparePlayerDirectory();

// The per-user folder: $XDG_DATA_HOME/zentrik when that is an absolute path, else
// $HOME/.local/share/zentrik; empty when neither gives one.
std::string PerUserDirectory(const char* xdgDataHome, const char* home);

// Forgets every folder and replacement; called when a machine is installed.
void ResetFilePlaces();

}  // namespace zentrik
