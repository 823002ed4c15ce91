// The intro, in the 256-colour mode: the monogram and "Представляет..." fade in and out,
// a landscape of sky bands and a perspective ground appears, the title logo comes up in
// red, and crossing black diagonals wipe it all away. Its pace comes from silent tones
// and from palette settings that change nothing visible.
#include "flow/intro.h"

#include <array>
#include <string_view>

#include "flow/logo.h"
#include "platform/cp866.h"
#include "platform/display.h"
#include "platform/numbers.h"
#include "platform/system.h"
#include "platform/text.h"
#include "platform/tone.h"

namespace zentrik {

namespace {

// 256-colour palette values: red + 256 * green + 65536 * blue, each level 0..63.
constexpr long Blue(long level) { return 65536 * level; }
constexpr long Green(long level) { return 256 * level; }
constexpr long Red(long level) { return level; }

// "ZK" in full blocks, five lines of ten characters.
constexpr std::array<std::string_view, 6> monogramLines = {
    "", "████  █  █"_cp, "   █  █ █ "_cp, "  █   ██  "_cp, " █    █ █ "_cp, "████  █  █"_cp,
};

void PrintMonogramAndWord() {
  for (int i = 1; i <= 5; ++i) {
    SetPaletteEntry(i, 0);
    SetColour(i);
    SetCursor(i + 7, 15);
    PrintText(monogramLines[i], lineEnd);
  }
  SetPaletteEntry(6, 0);
  SetColour(6);
  SetCursor(17, 14);
  PrintText("Представляет..."_cp, lineEnd);
}

// One fade step: the blue levels of the five monogram lines and the green level of the
// word, then one clock tick.
void SetFadeStep(const std::array<long, 5>& lineBlue, long wordGreen) {
  for (int line = 1; line <= 5; ++line) SetPaletteEntry(line, Blue(lineBlue[line - 1]));
  SetPaletteEntry(6, Green(wordGreen));
  SilentPause(1);
}

// The lines brighten from the top line downward, all reach blue 60 with the word in
// green 60, then darken again from the top line downward.
void FadeMonogram() {
  for (long i = 0; i <= 10; ++i) SetFadeStep({5 * i, 4 * i, 3 * i, 2 * i, i}, 3 * i);
  for (long i = 1; i <= 10; ++i) {
    SetFadeStep({i + 50, 2 * i + 40, 3 * i + 30, 4 * i + 20, 5 * i + 10}, 3 * i + 30);
  }
  for (long i = 10; i >= 1; --i) {
    SetFadeStep({5 * i + 10, 4 * i + 20, 3 * i + 30, 2 * i + 40, i + 50}, 3 * i + 30);
  }
  for (long i = 10; i >= 0; --i) SetFadeStep({i, 2 * i, 3 * i, 4 * i, 5 * i}, 3 * i);
}

// Five sky bands of 20 rows, darkening toward the horizon, and the green ground.
void PaintSkyAndGround() {
  for (int i = 1; i <= 6; ++i) {
    SetPaletteEntry(i, Blue(63 - 10 * i));
    FillBox(1, 220 - 20 * i, 320, 200 - 20 * i, i);
  }
  SetPaletteEntry(6, Green(20));
  FillBox(1, 1, 320, 100, 6);
}

// Black lines below the horizon, closer together near it, and lines running together
// at the vanishing point (160, 100).
void DrawPerspectiveLines() {
  float d = 1;
  for (int n = 0; n < 12; ++n) {
    DrawLine(1, 100 - d, 320, 100 - d);
    d *= 1.5f;
  }
  for (int x = 0; x <= 160; x += 80) {
    DrawLine(x, 1, 160, 100);
    DrawLineTo(320 - x, 1);
  }
  d = 1;
  for (int n = 0; n < 11; ++n) {
    DrawLine(1, 100 - d, 160, 100);
    DrawLineTo(320, 100 - d);
    d *= 1.5f;
  }
}

// The logo's outline and fill come up from black to red in 101 steps.
void FadeInLogo() {
  for (float t = 0; t <= 1; t += 0.01f) {
    SetPaletteEntry(7, Red(RoundHalfEven(40 * t)));
    SetPaletteEntry(8, Red(RoundHalfEven(60 * t)));
    SilentPause(0.1);
  }
}

// At most 300 short pauses; a key ends the wait and is consumed.
void WaitBriefly() {
  for (int n = 0; n < 300; ++n) {
    SilentPause(0.1);
    if (!ReadKey().empty()) return;
  }
}

// Two sets of black diagonals, one sweeping from the left and one from the right,
// together covering every pixel of the screen.
void WipeDiagonally() {
  int k = 0;
  for (int x = -200; x <= 320; x += 2) {
    SetColour(0);
    DrawLine(x + 1, 0, x + 201, 200);
    DrawLine(320 - x, 0, 120 - x, 200);
    if (k == 0) SilentPause(0.5);
    if (++k == 5) k = 0;
  }
}

}  // namespace

void ShowIntro() {
  SetScreen(Graphics256, 0, 0);
  SetWindow(1, 1, 320, 200);
  for (int n = 0; n < 200; ++n) SetPaletteEntry(0, 0);
  PrintMonogramAndWord();
  FadeMonogram();
  ClearPage();
  PaintSkyAndGround();
  SetPaletteEntry(7, 0);
  SetPaletteEntry(8, 0);
  SetColour(0);
  DrawPerspectiveLines();
  DrawLogoLetters(7, 8);
  FadeInLogo();
  WaitBriefly();
  WipeDiagonally();
}

}  // namespace zentrik
