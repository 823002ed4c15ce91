#pragma once
// A player's brick field: filled from a record of the level file, walls set, drawn.
#include <string_view>

#include "game_types.h"

namespace zentrik {

// The player whose turn begins: their number (from 1), their level and their name.
struct TurnPlayer {
  int p;
  int level;
  std::string_view name;
};

// Loads the player's level when the field is finished, sets the walls, draws the field,
// announces the turn in the message box and waits briefly (a key ends the wait).
void PrepareLevel(BrickField& brickField, const TurnPlayer& player, const SpriteSet& sprites);
// True when no cell of the brick area holds a breakable brick (1, 2 or 3).
bool FieldFinished(const BrickField& brickField, int p);
// Reads record number `level` of Zentrik.dat and decodes it into player p's brick area.
void LoadLevelRecord(BrickField& brickField, int p, int level);
// Decodes a record by levelCharTable into player p's brick area (columns 2..13, rows 2..11).
void DecodeLevelRecord(std::string_view record, BrickField& brickField, int p);
// Walls: rows 1 and 12 for columns 1..18, column 1 for rows 2..11.
void SetWalls(BrickField& brickField, int p);
void DrawBrickField(const BrickField& brickField, int p, const SpriteSet& sprites);

}  // namespace zentrik
