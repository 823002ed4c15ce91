#pragma once
// The in-game menu shown by Esc during play, and the page flash that brings it on.
namespace zentrik {

// Esc during play. menuChoice comes in as the highlighted item and goes out as the
// choice: 1 back to the game, 2 give up, 3 early game over (4 leaves the program).
void InGameMenu(int& menuChoice);
// Ten flashes between pages a and b; ends with page b active and shown.
void FlashPages(int a, int b);

}  // namespace zentrik
