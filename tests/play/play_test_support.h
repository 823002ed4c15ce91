#pragma once
// A game on a fresh headless machine, with its sprite banks and one player, for driving
// the steps of a ball cycle directly on a field filled by hand.
#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>

#include "flow/sprites.h"
#include "game_types.h"
#include "host/headless/headless_host.h"
#include "platform/display.h"
#include "platform/machine.h"
#include "platform/tone.h"
#include "play/game.h"
#include "play/turn_state.h"

namespace zentrik::testing {

struct CellValue {
  int col;
  int row;
  int value;
};

class PlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host.SetTimeLimit(60);
    FillSpriteBanks(fieldSprites, prizeSprites, blankSprites);
    SetScreen(Graphics16, 0, 0);
    names[1] = "A";
  }

  int& CellAt(int c, int r) { return game.brickField[1][c][r]; }
  void Fill(std::initializer_list<CellValue> cells) {
    for (const CellValue& cell : cells) CellAt(cell.col, cell.row) = cell.value;
  }

  // Ball b in cell (c, r), on the grid, heading (dx, dy).
  void PlaceBall(int b, int c, int r, int dx, int dy) {
    turn.ballCol[b] = c;
    turn.ballRow[b] = r;
    turn.ballDX[b] = dx;
    turn.ballDY[b] = dy;
    turn.ballX[b] = 16 * c + 25;
    turn.ballY[b] = 185 - 16 * r;
    turn.ballActive[b] = 1;
  }
  // Only ball 1 in play.
  void OnlyBallOne(int c, int r, int dx, int dy) {
    PlaceBall(1, c, r, dx, dy);
    turn.ballActive[2] = 0;
    turn.ballActive[3] = 0;
  }
  // All three balls in one cell, moving as one (before a split).
  void TripleBall(int c, int r, int dx, int dy) {
    for (int b = 1; b <= 3; ++b) PlaceBall(b, c, r, dx, dy);
  }

  int Score() const { return scores[1]; }

  // Tones of a frequency and length in steps in the tone log.
  static int TonesOf(int frequency, int steps) {
    int count = 0;
    for (const ToneRecord& tone : ToneLog()) {
      if (tone.frequency == frequency && tone.steps == steps) ++count;
    }
    return count;
  }
  static int Clicks() { return TonesOf(300, ToneSteps(0.1)); }

  HeadlessHost host;
  MachineScope machine{host};
  SpriteBank fieldSprites{};
  SpriteBank prizeSprites{};
  SpriteBank blankSprites{};
  PlayerNames names{};
  PlayerNumbers scores{};
  Game game{fieldSprites, prizeSprites, blankSprites, 1, names, scores, 0};
  TurnState turn{};
  HitList hits{};
};

}  // namespace zentrik::testing
