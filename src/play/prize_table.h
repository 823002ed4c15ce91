#pragma once
// The four prizes the coin bar buys, in the order of their coin counts: what each costs,
// its picture and row in the legend, whether it is taken, and what taking it does. The
// game, the play screen's legend and the level check all read this one table.
#include <array>

namespace zentrik {

struct Game;
struct TurnState;

struct Prize {
  int fewestCoins;
  int mostCoins;
  int sprite;   // in the prize bank
  int legendY;  // the top row of its icon in the legend, at x 1
  // Whether it was taken in this turn and so cannot be bought again; none for the extra
  // life, which can be bought at any time.
  bool (*taken)(const TurnState& turn);
  // Spends the coins on it. A prize bought once per turn then has its legend row crossed out.
  void (*take)(Game& game, TurnState& turn);

  bool OncePerTurn() const { return taken != nullptr; }
};

inline constexpr int maxCoins = 7;

// Defined with the prizes' effects in prizes.cpp.
extern const std::array<Prize, 4> prizeTable;

}  // namespace zentrik
