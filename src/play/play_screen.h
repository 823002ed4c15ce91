#pragma once
// The play screen around the field: frame, status line, prize legend, coin bar, barrier.
#include "game_types.h"

namespace zentrik {

void DrawPlayScreen(const SpriteBank& prizeSprites);
void ClearCoinBar();
void DrawBarrier();
void CrossOutPrizeIcon(int y);
// A status value in colour 12 at text row 2: the score at column 26, the lives at 37.
void ShowStatusValue(int column, int value);
inline constexpr int scoreColumn = 26;
inline constexpr int livesColumn = 37;

}  // namespace zentrik
