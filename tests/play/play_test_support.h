#pragma once
// A game on a fresh headless machine, with its sprite banks and one player, for driving
// the steps of a ball cycle directly on a field filled by hand; and a look at what the
// screen showed at a chosen moment in the middle of a run.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

#include "flow/sprites.h"
#include "game_types.h"
#include "host/headless/headless_host.h"
#include "platform/display.h"
#include "platform/machine.h"
#include "platform/text.h"
#include "platform/tone.h"
#include "play/game.h"
#include "play/turn_state.h"

namespace zentrik::testing {

struct CellValue {
  int col;
  int row;
  int value;
};

// Page 0 as it was at one moment: the attribute of screen column x, row y at 320 * y + x.
using Shot = std::vector<std::uint8_t>;
inline Shot TakeShot() {
  const auto page = PageAttributes(0);
  return Shot(page.begin(), page.end());
}
// The attribute of a shot at logical (x, y) of the main window (1, 1)-(320, 200).
inline int ShotAttr(const Shot& shot, int x, int y) { return shot[320 * (200 - y) + (x - 1)]; }

// True when the shot shows, in the screen rectangle of columns x1..x2 and rows y1..y2,
// exactly what page 1 holds there now.
inline bool ShotMatchesPageOne(const Shot& shot, int x1, int y1, int x2, int y2) {
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      if (shot[320 * y + x] != PageAttribute(1, x, y)) return false;
    }
  }
  return true;
}
// True when the shot shows `text` at text cell (row, column) in `colour`, as a fresh
// print of it on page 1 looks. For use after a run: it draws on page 1.
inline bool ShotShowsText(const Shot& shot, int row, int column, std::string_view text,
                          int colour) {
  SetScreen(Graphics16, 1, 0);
  SetColour(colour);
  SetCursor(row, column);
  PrintText(text, sameLine);
  const int width = 8 * static_cast<int>(text.size());
  return ShotMatchesPageOne(shot, 8 * (column - 1), 8 * (row - 1), 8 * (column - 1) + width - 1,
                            8 * row - 1);
}
// True when the 16x16 square standing on logical (x, y) of the shot holds the picture.
inline bool ShotShowsPicture(const Shot& shot, int x, int y, const SpriteBank& bank, int slot) {
  SetScreen(Graphics16, 1, 0);
  SetWindow(1, 1, 320, 200);
  PutImage(x, y, bank, slot, Replace);
  return ShotMatchesPageOne(shot, x - 1, 200 - (y + 15), x + 14, 200 - y);
}

// Passes every call on to the headless host and, at the first call it gets once the game
// clock has reached a set moment, runs a look at the screen, so that a test sees what a
// run showed in its middle. A look only reads what it sees.
class WatchedHost final : public Host {
 public:
  explicit WatchedHost(HeadlessHost& inner) : inner_(inner) {}

  void LookAt(double seconds, std::function<void()> look) {
    looks_.push_back({static_cast<std::int64_t>(seconds * 1e9), std::move(look)});
  }
  // At the next call, whatever the time: the first wait or key read from now on.
  void LookNext(std::function<void()> look) { looks_.push_back({0, std::move(look)}); }

  std::int64_t NowNs() override {
    Look();
    return inner_.NowNs();
  }
  void SleepUntilNs(std::int64_t timeNs) override {
    Look();
    inner_.SleepUntilNs(timeNs);
  }
  void WaitNextFrame() override {
    Look();
    inner_.WaitNextFrame();
  }
  void IdleForKey(bool pollingOnly) override {
    Look();
    inner_.IdleForKey(pollingOnly);
  }
  bool QuitRequested() override {
    Look();
    return inner_.QuitRequested();
  }

 private:
  struct PendingLook {
    std::int64_t atNs;
    std::function<void()> look;
  };
  void Look() {
    for (PendingLook& pending : looks_) {
      if (pending.look && pending.atNs <= inner_.NowNs()) std::exchange(pending.look, nullptr)();
    }
  }

  HeadlessHost& inner_;
  std::vector<PendingLook> looks_;
};

class PlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host.SetTimeLimit(60);
    FillSpriteBanks(sprites);
    SetScreen(Graphics16, 0, 0);
    names[1] = "A";
    game.levelCount = 50;  // the shipped set's records: no level file is read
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
  WatchedHost watch{host};
  MachineScope machine{watch};
  SpriteSet sprites;
  PlayerNames names{};
  PlayerNumbers scores{};
  Game game{sprites, 1, names, scores, 0};
  TurnState turn{};
  HitList hits{};
};

}  // namespace zentrik::testing
