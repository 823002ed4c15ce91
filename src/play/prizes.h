#pragma once
// Coins and prizes: release, drift, catch, the coin bar and the four prizes.
#include "play/game_state.h"
#include "play/prize_table.h"
#include "play/turn_state.h"

namespace zentrik {

// At the start of a ball cycle: when three balls were chosen, they part here.
void SplitBalls(TurnState& turn);
// From hit processing: a broken prize brick in cell (c, r) releases a coin.
void ReleaseCoin(TurnState& turn, int c, int r);
// After the collision passes: a coin beside the bat goes into the coin bar.
void CatchCoin(Game& game, TurnState& turn);
// At the end of a ball cycle the drifting coin moves on a column and the cell it crossed
// is redrawn.
void AdvanceCoin(Game& game, TurnState& turn);
// Space during play spends the coin bar on the prize its count buys.
void ChoosePrize(Game& game, TurnState& turn);
// The prize that `coins` coins buy, or none (no coins, or more than the bar holds).
const Prize* PrizeFor(int coins);
// Whether `coins` coins buy a prize not yet taken in this turn.
bool PrizeOpen(const TurnState& turn, int coins);

}  // namespace zentrik
