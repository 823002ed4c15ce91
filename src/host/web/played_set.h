#pragma once
// The level set the page was opened with. To play a set (a share link's, one the page
// keeps) the page writes its bytes into a file and names it with --levels; the set is
// checked whole before the game starts, and a set at fault is refused, the page saying
// why. To edit one of its sets it names /sets/NAME.dat with --edit: the set kept in the
// browser's storage as sets/NAME is put there, and kept again whenever the editor saves.
#include <string>

#include "host/web/web_host.h"

namespace zentrik {

// Plays the levels of `path` instead of the game's own, with their own hall of fame in
// the browser's storage. False, with the page told why, when the set is refused.
bool PlayLevelSet(const std::string& path, WebHost& host);
// Keeps the set in `path` (/sets/NAME.dat) in the browser's storage as the editor saves it.
void OpenSetForEditing(const std::string& path, WebHost& host);

}  // namespace zentrik
