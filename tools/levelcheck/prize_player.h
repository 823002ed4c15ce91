#pragma once
// The coin-seeking player of the level check: a bat that never loses a ball and chases
// the drifting coin within the bat's own speed, and a Space key that buys prizes.
#include "game_types.h"
#include "play/game.h"

namespace zentrik {

// How one turn of the coin-seeking player went, from one launch row to the clear.
struct PrizeRun {
  int released = 0;  // coins that began to drift
  int caught = 0;    // coins the bat caught
  bool longBat = false, threeBalls = false, barrier = false;
  int lives = 0;        // extra lives bought
  int cycles = 0;       // ball cycles of the turn
  bool cleared = false;
  bool stalled = false;   // the balls went round without breaking anything more
  int ballsLost = 0;      // balls the bat could not reach (only when three are in play)
  int lateReturns = 0;    // returns the bat reached faster than its speed allows
};

// Plays the field of the game's player 1 from launchRow until it is cleared, the balls
// are gone or go round without effect, or cycleLimit ball cycles have passed. The field
// is played on; the caller keeps a copy if it needs one.
PrizeRun PlayForPrizes(Game& game, int launchRow, int cycleLimit);

}  // namespace zentrik
