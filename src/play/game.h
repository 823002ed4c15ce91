#pragma once
// One game from its first turn to game over, and the per-game state it owns.
#include "game_types.h"

namespace zentrik {

inline constexpr int LastLevel = 50;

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

void PlayGame(const SpriteBank& fieldSprites, const SpriteBank& prizeSprites,
              const SpriteBank& blankSprites, int playerCount, const PlayerNames& playerNames,
              PlayerNumbers& playerScores, int SoundOn);

}  // namespace zentrik
