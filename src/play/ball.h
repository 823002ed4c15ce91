#pragma once
// The ball cycle's steps that move balls through the field: collision passes, hit
// processing, level scan, pixel motion and cell advance. They act on the current
// player's field and can be driven directly on a field and a turn state.
#include "play/game_state.h"
#include "play/turn_state.h"

namespace zentrik {

// Passes of the collision tests for balls 1..3, until a pass records no hit; each hit
// turns the ball and is recorded in the hit list.
void RunCollisionPasses(Game& game, TurnState& turn, HitList& hits);
// The cells of hit-list entries 1..10 are acted on: bricks break, wear down and score.
void ProcessHits(Game& game, TurnState& turn, const HitList& hits);
// The level scan: struck hard bricks become stone; true while a breakable brick is left.
bool ScanLevel(Game& game);
// One pixel of motion for every active ball.
void MoveBallsOnePixel(TurnState& turn);
// At the end of a ball cycle every active ball moves into its next cell.
void AdvanceBallCells(TurnState& turn);

}  // namespace zentrik
