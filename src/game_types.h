#pragma once
// Types shared by the game's subsystems: the sprite banks with their picture slots, the
// players' brick fields and the per-player arrays of a game. Arrays indexed from 1 keep
// that indexing; entry 0 is never used.
#include <array>
#include <cstdint>
#include <string>

namespace zentrik {

// A bank of stored image blocks: 257 words, pictures at fixed word slots.
using SpriteBank = std::array<std::uint32_t, 257>;

// Slots of fieldSprites.
inline constexpr int ballSprite = 1;
inline constexpr int stoneBrickSprite = 34;
inline constexpr int batSegmentSprite = 67;
inline constexpr int greenBrickSprite = 100;
inline constexpr int cyanBrickSprite = 133;
inline constexpr int shadedStoneSprite = 166;
inline constexpr int coinSprite = 199;
// Slots of prizeSprites.
inline constexpr int prizeArrowsSprite = 1;
inline constexpr int prizeThreeBallsSprite = 67;
inline constexpr int prizeFrameSprite = 133;
inline constexpr int prizeHeartSprite = 166;
// Slot of blankSprites.
inline constexpr int blankSprite = 34;

// The three banks, drawn once at the start and read by every screen that shows sprites.
struct SpriteSet {
  SpriteBank field{};
  SpriteBank prize{};
  SpriteBank blank{};
};

inline constexpr int maxPlayers = 8;

// brickField[player][column][row]: player 0..8, column 0..18, row 0..12.
using BrickField = std::array<std::array<std::array<int, 13>, 19>, maxPlayers + 1>;

// Cell values.
inline constexpr int emptyCell = 0;
inline constexpr int stoneBrick = 1;
inline constexpr int prizeBrick = 2;
inline constexpr int hardBrick = 3;
inline constexpr int greenBlock = 4;  // also every wall cell
inline constexpr int struckHardBrick = 5;

// The lower-left corner of brick-field cell (column, row) on the play screen, in logical
// coordinates; rows are counted downwards from the top wall.
constexpr int CellX(int column) { return 24 + 16 * column; }
constexpr int CellY(int row) { return 185 - 16 * row; }

using PlayerNames = std::array<std::string, maxPlayers + 1>;
using PlayerNumbers = std::array<int, maxPlayers + 1>;

// The players of a game: how many, their names and the scores the game keeps.
struct GamePlayers {
  int count;
  const PlayerNames& names;
  PlayerNumbers& scores;
};

}  // namespace zentrik
