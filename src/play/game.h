#pragma once
// One game from its first turn to game over: the turn loop and the steps of a turn.
#include <string_view>

#include "game_types.h"
#include "play/game_state.h"
#include "play/turn_state.h"

namespace zentrik {

// How a ball cycle ends: the turn goes on, or the level is cleared, all balls are gone,
// the player gives up or the game is ended early.
enum class CycleEnd { Continue, LevelCleared, BallsLost, GiveUp, GameOver };

// One ball cycle of the current player's turn: balls parted, collisions, coin catch,
// hits, level scan, sixteen pixel steps, then balls and coin into their next cells.
CycleEnd RunBallCycle(Game& game, TurnState& turn);
// The top of the game loop: true once a player with lives has the turn (players without
// lives are passed over); false when nobody has lives left.
bool ChooseTurn(Game& game);
// The coin bar counted out point by point, the siren, and the next level.
void LevelCleared(Game& game, int coinCount);
// The level is skipped: the player's next turn loads the next one.
void GiveUp(Game& game);
// The bat column wiped, the lost-ball message, a life less, the next player.
void TurnLost(Game& game);

// How a trial of one level ended: cleared, every life lost, or stopped (the level given
// up, or the game ended from the in-game menu).
enum class TrialEnd { Cleared, LivesLost, Stopped };
struct TrialResult {
  TrialEnd end = TrialEnd::Stopped;
  int score = 0;
  int livesLeft = 0;
};

// One player plays one level, given by its record, with the game's rules, from the
// play screen's first turn until the level is cleared, the lives are gone or the game
// is ended; no hall of fame. The record must hold a breakable brick (else the first
// turn would load a level from the level file).
TrialResult PlayLevelTrial(const SpriteSet& sprites, std::string_view record, int level,
                           int SoundOn);

void PlayGame(const SpriteSet& sprites, const GamePlayers& players, int SoundOn);

}  // namespace zentrik
