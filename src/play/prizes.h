#pragma once
// Coins and prizes: release, drift, catch, the coin bar and the four prizes.
#include "play/game_state.h"
#include "play/turn_state.h"

namespace zentrik {

// Step 1 of the ball cycle: when three balls were chosen, they part here.
void SplitBalls(TurnState& turn);
// From hit processing: a broken prize brick in cell (c, r) releases a coin.
void ReleaseCoin(TurnState& turn, int c, int r);
// Step 4 of the ball cycle: a coin beside the bat goes into the coin bar.
void CatchCoin(Game& game, TurnState& turn);
// Step 10: the drifting coin moves on a column and the cell it crossed is redrawn.
void AdvanceCoin(Game& game, TurnState& turn);
// Space during play spends the coin bar on the prize its count buys.
void ChoosePrize(Game& game, TurnState& turn);

}  // namespace zentrik
