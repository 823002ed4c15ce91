#pragma once
// The hall-of-fame table: entering a game's scores and drawing the table.
#include "game_types.h"
#include "halloffame/hall_file.h"

namespace zentrik {

// Enters a finished game's scores, saves the file and wipes the table onto page 0.
void UpdateHallOfFame(const PlayerNumbers& playerScores, int playerCount,
                      const SpriteBank& fieldSprites, const SpriteBank& prizeSprites,
                      const SpriteBank& blankSprites, const PlayerNames& playerNames);
// Draws the table, as the file holds it, on the active page.
void ShowHallOfFame(HallNames& hallNames, HallScores& hallScores, const SpriteBank& fieldSprites,
                    const SpriteBank& prizeSprites, const SpriteBank& blankSprites);

}  // namespace zentrik
