#pragma once
// The sprite set: eleven 16x16 pictures built into the program as blocks of 128 numbers,
// plotted on the hidden page and captured into the three banks at every start.
#include <array>
#include <cstdint>
#include <memory>

#include "game_types.h"

namespace zentrik {

// Makes the banks, zero-filled, and fills them (FillSpriteBanks).
std::unique_ptr<SpriteSet> DrawSpriteSet();
// Draws and captures the pictures: switches to Graphics16 (page 1 drawn, page 0 shown),
// sets the main window, captures blankSprite and every picture into its bank.
void FillSpriteBanks(SpriteSet& sprites);
// Plots one picture's 128 numbers on the square (1,1)-(16,16) of page 1.
void PlotSpriteBlock(const std::array<std::uint8_t, 128>& block);

}  // namespace zentrik
