/*
 * Draws with stroke commands and flood fills on a headless 320 by 200 screen, then checks the
 * result pixel by pixel. Starting points are given in window coordinates, while strokes count
 * screen pixels from the pen, which PlotPixel places first. The fixture's PixelsOf gathers the
 * pixels of one attribute on page 0, so a shape or a fill can be compared as a set or by its size.
 */
#include "platform/strokes.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "host/headless/headless_host.h"
#include "platform/display.h"
#include "platform/errors.h"
#include "platform/machine.h"

namespace zentrik {
namespace {

using Pixel = std::pair<int, int>;  // column, row

class StrokesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host_.SetTimeLimit(10);
    SetScreen(Graphics16, 0, 0);
    // This window maps one unit to one pixel with y pointing up: column = x - 1 and row = 200 - y,
    // so (40, 135) is column 39, row 65.
    SetWindow(1, 1, 320, 200);
  }

  static std::set<Pixel> PixelsOf(int attribute) {
    std::set<Pixel> found;
    for (int row = 0; row < 200; ++row) {
      for (int column = 0; column < 320; ++column) {
        if (PageAttribute(0, column, row) == attribute) found.insert({column, row});
      }
    }
    return found;
  }

  HeadlessHost host_;
  MachineScope machine_{host_};
};

TEST_F(StrokesTest, UpThenRightFromThePen) {
  SetColour(14);
  PlotPixel(40, 135);  // screen column 39, row 65
  DrawStrokes("u35r15");
  std::set<Pixel> expected;
  // Both ends are drawn: u35 covers the 36 rows from 65 up to 30. The corner (39, 30) is in both
  // loops, and the set keeps it once.
  for (int row = 30; row <= 65; ++row) expected.insert({39, row});
  for (int column = 39; column <= 54; ++column) expected.insert({column, 30});
  EXPECT_EQ(PixelsOf(14), expected);
  EXPECT_EQ(Pen().column, 54);
  EXPECT_EQ(Pen().row, 30);
}

TEST_F(StrokesTest, EveryDirectionCountsScreenPixels) {
  struct Case {
    const char* commands;
    int column;
    int row;
  };
  // A letter without a number moves one pixel, and blanks are skipped even between digits, so "u 3
  // 5" is u35 and ends on row 65. A diagonal moves its count along both axes.
  for (const Case c :
       {Case{"U", 100, 99}, Case{"d3", 100, 103}, Case{"L 4", 96, 100}, Case{"R2", 102, 100},
        Case{"E5", 105, 95}, Case{"F5", 105, 105}, Case{"G5", 95, 105}, Case{"h5", 95, 95},
        Case{"u10 r10 d10 l10", 100, 100}, Case{"u 3 5", 100, 65}}) {
    PlotPixel(101, 100);  // screen (100, 100)
    DrawStrokes(c.commands);
    EXPECT_EQ(Pen().column, c.column) << c.commands;
    EXPECT_EQ(Pen().row, c.row) << c.commands;
  }
}

TEST_F(StrokesTest, TitleWindowMovesOnlyTheStart) {
  SetWindow(1, -50, 320, 150);
  PlotPixel(40, 100);
  const PenPosition start = Pen();
  // This window spreads 201 values of y over 200 rows, yet d20 must still move exactly 20 rows.
  DrawStrokes("r20d20");
  EXPECT_EQ(Pen().column, start.column + 20);
  EXPECT_EQ(Pen().row, start.row + 20);
}

TEST_F(StrokesTest, FillStaysInsideAStrokedOutline) {
  SetColour(15);
  PlotPixel(100, 100);
  DrawStrokes("u10r8f2d6g2l8");  // closes back onto the start through two diagonals
  const auto outline = PixelsOf(15);
  FloodFill(103, 103, 4, 15);
  const auto painted = PixelsOf(4);
  EXPECT_FALSE(painted.empty());
  // The outline encloses 79 pixels: 8 on row 91, 9 on each of rows 92 to 98 and 8 on row 99. A
  // leak would flood most of the screen.
  EXPECT_LT(painted.size(), 100u) << "the paint leaked out";
  EXPECT_EQ(PixelsOf(15), outline);
  EXPECT_EQ(PageAttribute(0, 0, 0), 0);
  // Every painted pixel lies within the outline's bounding box.
  for (const auto& [column, row] : painted) {
    EXPECT_TRUE(column > 99 && column < 110 && row > 90 && row < 100) << column << "," << row;
  }
}

TEST_F(StrokesTest, FillFromABorderPixelOrOffScreenPaintsNothing) {
  DrawBox(10, 10, 30, 30, 15);
  FloodFill(10, 10, 4, 15);
  FloodFill(0, 500, 4, 15);
  EXPECT_TRUE(PixelsOf(4).empty());
  FloodFill(20, 20, 4, 15);
  EXPECT_EQ(PixelsOf(4).size(), 19u * 19u);
}

TEST_F(StrokesTest, FillReachesRoundCornersButNotDiagonally) {
  // A one-pixel diagonal of border pixels splits the screen corner off.
  for (int k = 0; k < 20; ++k) PlotPixel(1 + k, 200 - (19 - k), 15);
  FloodFill(2, 200, 4, 15);  // inside the corner triangle
  EXPECT_EQ(PixelsOf(4).size(), 19u * 20u / 2u);
  FloodFill(300, 10, 2, 15);  // the rest, around any shape
  EXPECT_EQ(PixelsOf(2).size(), 64000u - 20u - 190u);
}

TEST_F(StrokesTest, OtherLettersAreIllegalFunctionCalls) {
  for (const char* commands : {"u5x3", "m10,10", "5", "c4"}) {
    try {
      DrawStrokes(commands);
      ADD_FAILURE() << commands;
    } catch (const ServiceError& error) {
      EXPECT_EQ(error.Name(), "Illegal function call") << commands;
    }
  }
}

}  // namespace
}  // namespace zentrik
