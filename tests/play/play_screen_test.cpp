// The play screen around the field: frame and bevel, legend, status labels and values,
// coin bar, barrier and the crossing out of a legend icon, checked pixel by pixel.
#include "play/play_screen.h"

#include <gtest/gtest.h>

#include "fixtures/screen_checks.h"
#include "flow/sprites.h"
#include "host/headless/headless_host.h"
#include "platform/cp866.h"
#include "platform/display.h"
#include "platform/machine.h"

namespace zentrik {
namespace {

using checks::Attr;

// Draws parts of the play screen on a headless machine and compares single pixels, pictures and
// printed text with the expected look. SetUp fills the sprite banks and selects the graphics mode
// before a test draws. Logical coordinates start at (1, 1) in the bottom-left corner and y grows
// upwards, while text rows count from the top. Some tests first paint an area or set a colour, so
// that what the call changed stands out from what it left alone.
class PlayScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host.SetTimeLimit(10);
    FillSpriteBanks(sprites);
    SetScreen(Graphics16, 0, 0);
  }
  HeadlessHost host;
  // Built from host, so host must stay declared above it: members are constructed in this order
  // and destroyed in reverse.
  MachineScope machine{host};
  SpriteSet sprites;
};

struct PixelCase {
  int x;
  int y;
  int colour;
  const char* what;
};

// The bevel is two pixels wide on both sides of the body: x 48-49 and 54-55 on the left bar. Left
// and upper edges are 14, right and lower ones 2. Where they meet, (48, 1) takes the 2 of the
// bottom edge but (55, 8) the 14 of the upper edge.
TEST_F(PlayScreenTest, FrameAndBevelColours) {
  FillBox(1, 1, 320, 200, 5);  // ClearPage must wipe this
  DrawPlayScreen(sprites.prize);
  const PixelCase cases[] = {
      {48, 100, 14, "outer bevel, left edge"},
      {200, 176, 14, "outer bevel, top edge"},
      {320, 172, 2, "outer bevel, right end of the top bar"},
      {200, 169, 2, "outer bevel, lower edge of the top bar"},
      {55, 100, 2, "outer bevel, inner left edge"},
      {200, 8, 14, "outer bevel, upper edge of the bottom bar"},
      {320, 4, 2, "outer bevel, right end of the bottom bar"},
      {200, 1, 2, "outer bevel, bottom edge"},
      {48, 1, 2, "outer bevel, bottom-left corner"},
      {48, 176, 14, "outer bevel, top-left corner"},
      {55, 8, 14, "outer bevel, inner bottom-left corner"},
      {49, 100, 14, "inner bevel, left edge"},
      {200, 175, 14, "inner bevel, top edge"},
      {319, 172, 2, "inner bevel, right end of the top bar"},
      {200, 170, 2, "inner bevel, lower edge of the top bar"},
      {54, 100, 2, "inner bevel, inner left edge"},
      {200, 7, 14, "inner bevel, upper edge of the bottom bar"},
      {200, 2, 2, "inner bevel, bottom edge"},
      {51, 100, 10, "frame body, left"},
      {200, 173, 10, "frame body, top"},
      {200, 4, 10, "frame body, bottom"},
      {56, 100, 0, "inside the frame"},
      {320, 100, 0, "open right side"},
      {47, 100, 0, "left of the frame"},
      {200, 177, 0, "above the frame"},
  };
  for (const PixelCase& c : cases) EXPECT_EQ(Attr(c.x, c.y), c.colour) << c.what;
}

TEST_F(PlayScreenTest, LegendIconsHeartAndStatusLabels) {
  DrawPlayScreen(sprites.prize);
  EXPECT_TRUE(checks::ShowsPicture(1, 1, sprites.prize, prizeArrowsSprite));
  EXPECT_TRUE(checks::ShowsPicture(1, 48, sprites.prize, prizeThreeBallsSprite));
  EXPECT_TRUE(checks::ShowsPicture(1, 96, sprites.prize, prizeFrameSprite));
  EXPECT_TRUE(checks::ShowsPicture(1, 144, sprites.prize, prizeHeartSprite));
  EXPECT_TRUE(checks::ShowsPicture(264, 181, sprites.prize, prizeHeartSprite));
  EXPECT_TRUE(checks::ShowsText(2, 1, "ИГРОК"_cp, 10));
  // Five characters from column 21 end at 25, so the score can start at 26; likewise the X in 36
  // leaves 37 for the lives.
  EXPECT_TRUE(checks::ShowsText(2, 21, "СЧЕТ:"_cp, 10));
  EXPECT_TRUE(checks::ShowsText(2, 36, "X"_cp, 10));
  EXPECT_FALSE(checks::ShowsText(2, 1, "ИГРОК"_cp, 12));  // the check sees colours
}

TEST_F(PlayScreenTest, StatusValuesInColour12) {
  DrawPlayScreen(sprites.prize);
  ShowStatusValue(scoreColumn, 120);
  ShowStatusValue(livesColumn, 9);
  EXPECT_TRUE(checks::ShowsText(2, 26, " 120 ", 12));
  EXPECT_TRUE(checks::ShowsText(2, 37, " 9 ", 12));
  EXPECT_EQ(CurrentForeground(), 12);
}

// The barrier spans y 9 to 168, exactly the gap between the bottom bar, which ends at 8, and the
// top bar, which begins at 169.
TEST_F(PlayScreenTest, BarrierStandsBehindTheBat) {
  // Any colour but 14, so that the last check shows DrawBarrier itself leaving 14 behind.
  SetColour(7);
  DrawBarrier();
  const PixelCase cases[] = {
      {316, 100, 10, "body"},
      {313, 100, 14, "outer left edge"},
      {314, 100, 14, "inner left edge"},
      {320, 100, 2, "outer right edge"},
      {319, 100, 2, "inner right edge"},
      {316, 9, 2, "outer bottom edge"},
      {316, 10, 2, "inner bottom edge"},
      {316, 168, 14, "outer top edge"},
      {316, 167, 14, "inner top edge"},
      {313, 9, 14, "bottom-left corner"},
      {320, 168, 14, "top-right corner"},
      {320, 9, 2, "bottom-right corner"},
      {312, 100, 0, "the bat column"},
      {316, 169, 0, "above"},
      {316, 8, 0, "below"},
  };
  for (const PixelCase& c : cases) EXPECT_EQ(Attr(c.x, c.y), c.colour) << c.what;
  EXPECT_EQ(CurrentForeground(), 14);
}

TEST_F(PlayScreenTest, ClearCoinBarWipesColumns25To40) {
  // With 6 everywhere, a 0 can only come from the clearing. The samples at x 24 and 41 and at y
  // 181 lie one pixel outside the bar.
  FillBox(1, 1, 320, 200, 6);
  ClearCoinBar();
  const PixelCase cases[] = {
      {25, 1, 0, "bottom left"}, {40, 180, 0, "top right"},  {32, 90, 0, "middle"},
      {24, 90, 6, "left of it"}, {41, 90, 6, "right of it"}, {32, 181, 6, "above it"},
  };
  for (const PixelCase& c : cases) EXPECT_EQ(Attr(c.x, c.y), c.colour) << c.what;
}

TEST_F(PlayScreenTest, CrossOutPrizeIconDarkensAndCrosses) {
  // One height is odd and two are even, so the dark pattern must be counted from the icon's own
  // bottom row, not the screen's.
  for (int y : {1, 48, 96}) {
    SCOPED_TRACE(y);
    FillBox(1, 1, 40, 200, 9);
    CrossOutPrizeIcon(y);
    // A pixel darkens when its column plus its height above y is odd, as at 5 + 2. Column 8 at
    // heights 6 and 8 would stay 9, so a 4 there proves the cross lines.
    const PixelCase cases[] = {
        {7, y + 1, 9, "odd column, odd row: kept"},
        {8, y + 2, 9, "even column, even row: kept"},
        {5, y + 2, 0, "odd column, even row: darkened"},
        {6, y + 3, 0, "even column, odd row: darkened"},
        {8, y + 6, 4, "the rising cross line"},
        {8, y + 8, 4, "the falling cross line"},
        {1, y, 4, "bottom-left corner"},
        {16, y + 15, 4, "top-right corner"},
        {16, y, 4, "bottom-right corner"},
        {1, y + 15, 4, "top-left corner"},
        {17, y + 5, 9, "right of the icon"},
        {5, y + 16, 9, "above the icon"},
    };
    for (const PixelCase& c : cases) EXPECT_EQ(Attr(c.x, c.y), c.colour) << c.what;
  }
}

}  // namespace
}  // namespace zentrik
