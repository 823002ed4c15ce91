#pragma once
// The hall-of-fame table: entering a game's scores and drawing the table.
#include "game_types.h"
#include "halloffame/hall_file.h"

namespace zentrik {

// Holds the scores of a game that has just ended until UpdateHallOfFame has saved them:
// should the program be asked to end meanwhile (the window closed, a signal, the page
// closed, all on the game-over screen), SaveHeldScores enters them on its way out.
void HoldScoresForHallOfFame(const PlayerNumbers& playerScores, int playerCount,
                             const PlayerNames& playerNames);
// Enters the held scores into the table and saves it, under the folder's lock, with no
// screen; nothing when none are held. UpdateHallOfFame then shows the table without
// entering them again.
void SaveHeldScores();

// Enters a finished game's scores, saves the file and wipes the table onto page 0. The
// table is read, changed and saved under the folder's lock, so that games ending
// together in one folder each keep their entries.
void UpdateHallOfFame(const GamePlayers& players, const SpriteBank& fieldSprites);
// Draws the table, as the file holds it, on the active page, between columns of bricks.
void ShowHallOfFame(HallNames& hallNames, HallScores& hallScores, const SpriteBank& fieldSprites);

}  // namespace zentrik
