#pragma once
// The main menu: its items, the sound switch, the player set-up and the games it starts.
#include "game_types.h"

namespace zentrik {

// The program's home screen; never returns (the program ends in ExitScreen).
void MainMenu(const SpriteSet& sprites);

}  // namespace zentrik
