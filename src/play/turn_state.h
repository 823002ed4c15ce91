#pragma once
// The state of one turn, set afresh at every turn start. Ball arrays are indexed 1..3.
#include <array>

namespace zentrik {

struct TurnState {
  std::array<int, 4> ballCol{0, 16, 16, 16};
  std::array<int, 4> ballRow{0, 6, 6, 6};
  std::array<int, 4> ballDX{0, -1, -1, -1};
  std::array<int, 4> ballDY{0, 1, 1, 1};
  std::array<int, 4> ballX{0, 281, 281, 281};
  std::array<int, 4> ballY{0, 89, 89, 89};
  std::array<int, 4> ballActive{0, 1, 1, 1};
  int batLength = 2;
  int batRow = 7;
  int batY = 73;
  int batStep = 0;
  int coinFalling = 0;
  int coinX = 0;
  int coinY = 0;
  int coinCol = 0;
  int coinRow = 0;
  int coinCount = 0;
  int tripleBall = 0;
  int barrierOn = 0;
  int stepCount = 0;
  int fastPace = 0;
};

// The cells struck in the current ball cycle, entries 1..256.
struct HitList {
  std::array<int, 257> hitCol{};
  std::array<int, 257> hitRow{};
};

}  // namespace zentrik
