// The title logo: every fill held in by its outline, on black and over the stone wall,
// the e's eye left open, and the same letters in the intro and in the menu.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "flow/intro.h"
#include "flow/logo.h"
#include "flow/sprites.h"
#include "host/headless/headless_host.h"
#include "platform/display.h"
#include "platform/machine.h"

namespace zentrik {
namespace {

// The menu logo's frame on the screen: baseline row 65, tall tops at row 30, x 40..280.
constexpr int frameLeft = 39;
constexpr int frameRight = 279;
constexpr int frameTop = 30;
constexpr int frameBottom = 65;

bool InFrame(int column, int row) {
  return column >= frameLeft && column <= frameRight && row >= frameTop && row <= frameBottom;
}

class LogoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetScreen(Graphics16, 0, 0);
    SetWindow(1, 1, 320, 200);
  }
  std::vector<int> Page(int page) const {
    const auto attributes = PageAttributes(page);
    return {attributes.begin(), attributes.end()};
  }
  HeadlessHost host;
  MachineScope machine{host};
};

TEST_F(LogoTest, OnBlackOnlyTheFrameChangesAndTheMainWindowIsBack) {
  DrawTitleLogo();
  int filled = 0;
  for (int row = 0; row < 200; ++row) {
    for (int column = 0; column < 320; ++column) {
      const int attribute = PageAttribute(0, column, row);
      if (!InFrame(column, row)) {
        ASSERT_EQ(attribute, 0) << column << "," << row;
      } else {
        ASSERT_TRUE(attribute == 0 || attribute == 4 || attribute == 12) << column << "," << row;
        filled += attribute == 12;
      }
    }
  }
  EXPECT_GT(filled, 1500);
  PlotPixel(1, 1, 3);
  EXPECT_EQ(PageAttribute(0, 0, 199), 3);
}

TEST_F(LogoTest, OverTheStoneWallTheFillsStayInsideTheLetters) {
  SpriteSet sprites;
  FillSpriteBanks(sprites);
  SetScreen(Graphics16, 0, 0);
  for (int x = 1; x <= 305; x += 16) {
    for (int y = 5; y <= 181; y += 16) PutImage(x, y, sprites.field, stoneBrickSprite, Replace);
  }
  const std::vector<int> wall = Page(0);
  DrawTitleLogo();
  const std::vector<int> withLogo = Page(0);
  for (int row = 0; row < 200; ++row) {
    for (int column = 0; column < 320; ++column) {
      const std::size_t i = static_cast<std::size_t>(row) * 320 + static_cast<std::size_t>(column);
      if (withLogo[i] == wall[i]) continue;
      ASSERT_TRUE(InFrame(column, row)) << column << "," << row;
      ASSERT_TRUE(withLogo[i] == 4 || withLogo[i] == 12) << column << "," << row;
    }
  }
}

// Fill points, one unit up and right of each letter's pen point, and a pixel in the
// middle of the e's eye.
TEST_F(LogoTest, EveryLetterIsFilledAndTheEyeOfTheEStaysOpen) {
  DrawTitleLogo();
  // Under the logo window (1,-50)-(320,150) logical y 86 is screen row 64.
  for (int x : {47, 95, 133, 182, 205, 239, 255, 267}) {
    EXPECT_EQ(PageAttribute(0, x - 1, 64), 12) << "letter filled from x " << x;
  }
  EXPECT_EQ(PageAttribute(0, 105, 51), 0);
  // The i's dot is reached through its neck; the notches beside the neck stay open.
  EXPECT_EQ(PageAttribute(0, 240, 30 + 4), 12);
  EXPECT_EQ(PageAttribute(0, 237, 65 - 22), 0);
}

TEST_F(LogoTest, IntroLettersAreTheMenuLettersFiftyRowsLower) {
  SetScreen(Graphics16, 1, 0);
  DrawTitleLogo();
  SetScreen(Graphics16, 0, 0);
  DrawLogoLetters(4, 12);
  for (int row = 0; row < 150; ++row) {
    for (int column = 0; column < 320; ++column) {
      ASSERT_EQ(PageAttribute(0, column, row + 50), PageAttribute(1, column, row))
          << column << "," << row;
    }
  }
}

}  // namespace
}  // namespace zentrik
