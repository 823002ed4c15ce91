#include "screens/lost_screens.h"

#include <string>
#include <string_view>

#include "effects/effects.h"
#include "platform/cp866.h"
#include "platform/display.h"
#include "platform/system.h"
#include "platform/text.h"
#include "platform/tone.h"
#include "screens/message_box.h"

namespace zentrik {
namespace {

// The play area, in logical coordinates: the brick area, the open side and the bat.
inline constexpr int areaLeft = 56;
inline constexpr int areaRight = 320;
inline constexpr int areaBottom = 9;
inline constexpr int areaTop = 168;

// Two black lines sweep the play area, one rightwards from its left edge and one
// leftwards from just past its right edge, two pixels a step each.
void SweepPlayArea() {
  SetColour(0);
  for (int a = 1; a <= 265; a += 2) {
    SilentPause(0.3);
    DrawLine(a + 55, areaBottom, a + 55, areaTop, 0);
    DrawLine(322 - a, areaBottom, 322 - a, areaTop, 0);
  }
}

// Up to 500 palette settings, the time steps of the wait; a key ends it early.
void FirstGameOverWait() {
  for (int i = 1; i <= 500; ++i) {
    if (!ReadKey().empty()) return;
    SetPaletteEntry(0, 0);
  }
}

// Red dots at random places of the play area until a key comes; at least one dot.
void SprinkleRedDots() {
  for (;;) {
    const float r1 = NextRandom();
    const float r2 = NextRandom();
    const float x = static_cast<float>(areaLeft) + 264.0f * r1;
    const float y = static_cast<float>(areaBottom) + 159.0f * r2;
    PlotPixel(x, y, 4);
    if (!ReadKey().empty()) return;
  }
}

}  // namespace

void BallLostScreen() {
  OpenMessageBox();
  SetColour(14);
  PrintAt(12, 14, "Улетело"_cp);
  PrintAt(13, 21, "твоё"_cp);
  PrintAt(14, 25, "счастье!"_cp);
  PrintAt(15, 14, "Жаль..."_cp);
  SweepPlayArea();
  ClearMessageArea();
}

void GameOverScreen(int playerCount, int SoundOn) {
  FillBox(areaLeft, areaBottom, areaRight, areaTop, 8);
  OpenMessageBox();
  SetColour(14);
  PrintAt(13, 19, "GAME OVER");
  SetColour(11);
  if (playerCount == 1) {
    PrintAt(14, 14, "Поиграл,дай другим!"_cp);
  } else {
    PrintAt(14, 15, "Поиграли, хватит!"_cp);
  }
  PlayGameOverSlide(SoundOn);
  FlushKeyboard();
  FirstGameOverWait();
  FlushKeyboard();
  SprinkleRedDots();
}

}  // namespace zentrik
