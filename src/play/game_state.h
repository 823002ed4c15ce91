#pragma once
// The per-game state of PlayGame, shared by the steps of a turn.
#include "game_types.h"

namespace zentrik {

// The per-game state and the arguments of PlayGame, passed by reference to the steps of
// a turn.
struct Game {
  const SpriteBank& fieldSprites;
  const SpriteBank& prizeSprites;
  const SpriteBank& blankSprites;
  int playerCount;
  const PlayerNames& playerNames;
  PlayerNumbers& playerScores;
  int SoundOn;
  BrickField brickField{};
  PlayerNumbers playerLevels{};
  PlayerNumbers playerLives{};
  int currentPlayer = 1;
};

}  // namespace zentrik
