#pragma once
// The bat, the keys of a turn and the pauses that set the speed of play.
#include "play/game_state.h"
#include "play/turn_state.h"

namespace zentrik {

// What the keys of a phase decided about the turn.
enum class TurnOutcome { Continue, GiveUp, GameOver };

// Bat and ball move together until Space or 100 moves.
TurnOutcome RunLaunchPhase(Game& game, TurnState& turn);
// The motion of a ball cycle: sixteen pixel steps of keys, drawing, pause and motion.
TurnOutcome RunPixelSteps(Game& game, TurnState& turn);

}  // namespace zentrik
