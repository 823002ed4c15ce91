#pragma once
// The pieces of the game's ball cycle that both players of the level check use: the
// launch state, the motion of sixteen pixel steps, and which struck cells changed.
#include <array>
#include <cstdint>

#include "game_types.h"
#include "play/game.h"
#include "play/turn_state.h"

namespace zentrik {

// The level is played as player 1 of a one-player game.
inline constexpr int checkPlayer = 1;
inline constexpr int pixelStepsPerCycle = 16;

// The game's pace: a paused pixel step lasts one 0.3-tick silent tone; after 1000 pixel
// steps of a turn only every other step pauses.
inline constexpr std::int64_t pausedStepUs = 17164;
inline constexpr int fastPaceSteps = 1000;

// Pauses of pixel steps 1..n of a turn.
std::int64_t PausesUpTo(int n);
// The time at which pixel step n of a turn reads its key, counted from the turn's first
// step, in microseconds.
std::int64_t KeyTimeOf(int n);
// Seconds from a turn's launch to the hit processing of its ball cycle `cycle`.
double SecondsAtCycle(int cycle);

// A one-player game on the level check's own field, silent.
struct CheckGame {
  PlayerNumbers scores{};
  Game game;
  explicit CheckGame(const SpriteSet& sprites);
};

// The turn as the launch phase leaves it when the bat's lowest segment stands in
// launchRow: ball 1 (and balls 2 and 3, which take its row) in column 16 beside the
// upper segment, moving up and to the left.
TurnState LaunchState(int launchRow);

// The sixteen pixel steps without keys, drawing or pauses: only the motion.
void MoveSixteenPixels(TurnState& turn);

bool AnyBallActive(const TurnState& turn);

// The cells a ball cycle's hit list names, with their values before the hits are
// processed: only these can change, so comparing them afterwards tells what broke.
struct StruckCells {
  std::array<int, 11> column{}, row{}, before{};
  int count = 0;
};
StruckCells StruckCellsOf(const Game& game, const HitList& hits);
int ChangedCells(const Game& game, const StruckCells& struck);

}  // namespace zentrik
