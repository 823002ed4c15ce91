#pragma once
// The ball cycle's steps that move balls through the field: collision passes, hit
// processing, level scan, pixel motion and cell advance. They act on the current
// player's field and can be driven directly on a field and a turn state.
#include "play/game_state.h"
#include "play/turn_state.h"

namespace zentrik {

// Step 3: passes of tests (a) to (f) for balls 1..3 until a pass records no hit.
void RunCollisionPasses(Game& game, TurnState& turn, HitList& hits);
// Step 5: hit-list entries 1..10 break, wear down and score bricks.
void ProcessHits(Game& game, TurnState& turn, const HitList& hits);
// Step 6: struck hard bricks become stone; true while a breakable brick is left.
bool ScanLevel(Game& game);
// One pixel of motion for every active ball.
void MoveBallsOnePixel(TurnState& turn);
// Step 10: every active ball moves into its next cell.
void AdvanceBallCells(TurnState& turn);

}  // namespace zentrik
