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

// The level set played, by its name: empty for the shipped set, whose hall of fame is
// Zentrik.his; another set NAME keeps its own, NAME.his, in the same folder.
void SetLevelSetName(std::string name);
const std::string& LevelSetName();
// The hall of fame's file name for the set played.
std::string HallFileName();
// The name of the set in a file: the file's name without its folder and its last
// extension ("mine" for sets/mine.dat); the empty name for Zentrik.dat, the shipped
// set's file wherever it lies.
std::string LevelSetNameOf(std::string_view path);
// Plays the set in `path` instead of Zentrik.dat: the file replaces it, and the set's
// name names its hall of fame.
void SetLevelSetFile(std::string path);

// The paths tried in order when `name` is opened for reading.
std::vector<std::string> InputPaths(std::string_view name);
// The folder files are written into: the player's folder, or "." for the current one.
std::string WritingDirectory();
// The path `name` is written to: in the writing folder, or as it is when absolute.
std::string WrittenPath(std::string_view name);
// Creates the player's folder when it is missing: 0, or the errno of the failure
// (danglingFolderLink for a link to a missing folder in its place).
int PreparePlayerDirectory();
// The player's folder as set, empty when none.
const std::string& PlayerDirectory();

// The per-user folder: $XDG_DATA_HOME/zentrik when that is an absolute path, else
// $HOME/.local/share/zentrik; empty when neither gives one.
std::string PerUserDirectory(const char* xdgDataHome, const char* home);

// Forgets every folder and replacement; called when a machine is installed.
void ResetFilePlaces();

}  // namespace zentrik
