#pragma once
// The level set the page was opened with (a share link, a set kept by the page): the
// page writes its bytes into a file and names it with --levels. The set is checked whole
// before the game starts; a set at fault is refused, and the page says why.
#include <string>

#include "host/web/web_host.h"

namespace zentrik {

// Plays the levels of `path` instead of the game's own, with their own hall of fame in
// the browser's storage. False, with the page told why, when the set is refused.
bool PlayLevelSet(const std::string& path, WebHost& host);

}  // namespace zentrik
