#pragma once
// The per-game state of PlayGame, shared by the steps of a turn.
#include "game_types.h"

namespace zentrik {

// The per-game state and the arguments of PlayGame, passed by reference to the steps of
// a turn.
struct Game {
  const SpriteSet& sprites;
  int playerCount;
  const PlayerNames& playerNames;
  PlayerNumbers& playerScores;
  int SoundOn;
  BrickField brickField{};
  PlayerNumbers playerLevels{};
  PlayerNumbers playerLives{};
  int currentPlayer = 1;
  // Records of the level set, after which a player's level goes back to 1; 0 until the
  // first level is left, when the level file is counted.
  int levelCount = 0;

  GamePlayers Players() const { return {playerCount, playerNames, playerScores}; }
};

}  // namespace zentrik
