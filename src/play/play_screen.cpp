#include "play/play_screen.h"

#include "platform/cp866.h"
#include "platform/display.h"
#include "platform/text.h"
#include "play/prize_table.h"

namespace zentrik {
namespace {

void PrintLabel(int column, std::string_view text) {
  SetCursor(2, column);
  PrintText(text, lineEnd);
}

// Eight nested lines, open on the right: x 48..320, y 1..176, 8 pixels wide.
void DrawFrame() {
  for (int a = 0; a <= 7; ++a) {
    DrawLine(320, a + 1, a + 48, a + 1, 10);
    DrawLineTo(a + 48, 176 - a, 10);
    DrawLineTo(320, 176 - a, 10);
  }
}

void DrawLegend(const SpriteBank& prizeSprites) {
  for (const Prize& prize : prizeTable) {
    PutImage(1, prize.legendY, prizeSprites, prize.sprite, Replace);
  }
  PutImage(264, 181, prizeSprites, prizeHeartSprite, Replace);  // beside the lives
}

// Light edges (14) above and on the left, dark ones (2) below and on the right, along
// the outer and the inner border of the frame.
void DrawFrameBevel() {
  DrawLine(48, 1, 48, 176, 14);
  DrawLineTo(320, 176, 14);
  DrawLineTo(320, 169, 2);
  DrawLineTo(55, 169, 2);
  DrawLineTo(55, 8, 2);
  DrawLineTo(320, 8, 14);
  DrawLineTo(320, 1, 2);
  DrawLineTo(48, 1, 2);

  DrawLine(49, 2, 49, 175, 14);
  DrawLineTo(319, 175, 14);
  DrawLineTo(319, 170, 2);
  DrawLineTo(54, 170, 2);
  DrawLineTo(54, 7, 2);
  DrawLineTo(319, 7, 14);
  DrawLineTo(319, 2, 2);
  DrawLineTo(49, 2, 2);
}

}  // namespace

// The empty play screen: status labels, frame, prize legend.
void DrawPlayScreen(const SpriteBank& prizeSprites) {
  ClearPage();
  SetColour(10);
  PrintLabel(1, "ИГРОК"_cp);
  PrintLabel(21, "СЧЕТ:"_cp);
  PrintLabel(36, "X"_cp);
  DrawFrame();
  DrawLegend(prizeSprites);
  DrawFrameBevel();
}

void ClearCoinBar() {
  for (int x = 25; x <= 40; ++x) DrawLine(x, 180, x, 1, 0);
}

// The bar behind the bat, x 313..320, y 9..168. Leaves the foreground colour at 14.
void DrawBarrier() {
  for (int x = 320; x >= 313; --x) DrawLine(x, 9, x, 168, 10);
  SetColour(2);
  DrawLine(313, 9, 320, 9);
  DrawLineTo(320, 168);
  DrawLine(314, 10, 319, 10);
  DrawLineTo(319, 167);
  SetColour(14);
  DrawLine(313, 9, 313, 168);
  DrawLineTo(320, 168);
  DrawLine(314, 10, 314, 167);
  DrawLineTo(319, 167);
}

// Darkens the 16x16 icon standing on y in a black checkerboard, then crosses it in red.
void CrossOutPrizeIcon(int y) {
  for (int a = 1; a <= 15; a += 2) {
    for (int c = 1; c <= 15; c += 2) DrawLine(a, y + c - 1, a + 1, y + c, 0);
  }
  DrawLine(2, y, 16, y + 14, 4);
  DrawLine(1, y, 16, y + 15, 4);
  DrawLine(1, y + 1, 15, y + 15, 4);
  DrawLine(16, y, 1, y + 15, 4);
  DrawLine(15, y, 1, y + 14, 4);
  DrawLine(16, y + 1, 2, y + 15, 4);
}

void ShowStatusValue(int column, int value) {
  SetColour(12);
  SetCursor(2, column);
  PrintNumber(value, lineEnd);
}

}  // namespace zentrik
