#pragma once
// The program entry: intro, sprite set and main menu, and how the program ends.
#include <functional>

namespace zentrik {

// The program entry, run on an installed machine: the intro, then the sprite set and the
// main menu. The only place that catches ServiceError (error report, status 1),
// QuitRequest (status 0) and ProgramExit; any other standard exception (memory running
// out above all) gets the error report too, "Out of memory" or "Internal error", and
// status 1. Returns the program's exit status.
int RunProgram();
// The same guard around another body (the level editor): the ways it can end become
// the exit status, 0 when it returns.
int RunGuarded(const std::function<void()>& body);

}  // namespace zentrik
