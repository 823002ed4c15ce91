#pragma once
// The coin-seeking player of the level check: a bat that never loses a ball and chases
// the drifting coin within the bat's own speed, and a Space key that buys prizes.
#include <cstdint>

#include "game_types.h"
#include "play/game.h"

namespace zentrik {

// How fast the player's hand is, and how it spends. A held key repeats 10.9 times a
// second and the game takes one key per pixel step, so a player who holds the key moves
// the bat a row per repeat, from the moment the key goes down; it buys by the buying
// rule. A player who taps moves a row per tap, starts toward a coin or a ball only a
// reaction time after it appeared, and saves its coins: it buys nothing but the life at
// seven coins and plays with one ball, so what it holds tells which prizes it could buy.
struct PlayerPace {
  std::int64_t keyUs = 0;       // least time between two moves of the bat
  std::int64_t reactionUs = 0;  // from a coin's release or a ball's return to the first move
  bool taps = false;            // every press anew (no repeat grid to keep), and saving
};
inline constexpr PlayerPace heldKeyPace{91743, 0, false};
inline constexpr PlayerPace tappingPace{142857, 250000, true};  // 7 taps a second

// How one turn of the coin-seeking player went, from one launch row to the clear.
struct PrizeRun {
  int released = 0;  // coins that began to drift
  int caught = 0;    // coins the bat caught
  bool longBat = false, threeBalls = false, barrier = false;
  int lives = 0;   // extra lives bought
  int cycles = 0;  // ball cycles of the turn
  bool cleared = false;
  bool stalled = false;   // the balls went round without breaking anything more
  int ballsLost = 0;      // balls the bat could not reach (only when three are in play)
  int lateReturns = 0;    // returns the bat reached faster than its speed allows
  int lastHeldCycle = 0;  // ball cycle of the last coin caught into the bar (0: none)
  int mostHeld = 0;       // the most coins in the bar at once
  // Seconds from the launch to the last coin held and to the end of the turn.
  double LastCoinSeconds() const;
  double Seconds() const;
};

// Plays the field of the game's player 1 from launchRow until it is cleared, the balls
// are gone or go round without effect, or cycleLimit ball cycles have passed. The field
// is played on; the caller keeps a copy if it needs one.
PrizeRun PlayForPrizes(Game& game, int launchRow, int cycleLimit, const PlayerPace& pace);

}  // namespace zentrik
