#pragma once
// The level editor: a set of levels edited on the play screen with the game's own
// pictures, saved in the level file's format, each level tried with the game's rules.
#include <string>

namespace zentrik {

// The editor's entry, for every host: edits the set in `file` on the installed machine
// (a file that does not exist yet is a new set of one empty level) until Esc, under the
// program's guard (flow/entry.h). Returns the exit status.
int RunEditor(const std::string& file);

// The editor itself, for tests: returns when the player leaves.
void EditLevelSet(const std::string& file);

}  // namespace zentrik
