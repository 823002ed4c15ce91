// Zentrik: the game on the SDL host.
#include "flow/entry.h"
#include "host/sdl/sdl_program.h"

int main() { return zentrik::RunSdlProgram(zentrik::RunProgram); }
