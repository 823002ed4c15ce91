/*
 * Checks the column wipe, which brings page 1 onto the shown page 0 in staggered strips, and the
 * exit screen, which ends the program in text mode. The wipe is tested by its final picture, by
 * the pixels that change in each step, and with a blank source. For the steps, a hook on the
 * host's frame wait copies page 0 at every palette pause. The exit screen is compared cell by cell
 * and with the text it sends to standard output.
 */
#include "screens/wipe.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cp866.h"
#include "platform/display.h"
#include "platform/errors.h"
#include "platform/machine.h"
#include "platform/text.h"
#include "screens/screen_test_support.h"

namespace zentrik {
namespace {

using testing::PagePicture;
using testing::Picture;
using testing::RecordingHost;

constexpr int screenWidth = 320;
constexpr int screenHeight = 200;

// Page 1 gets a picture with attributes 1..8 everywhere (row 0 included), page 0 a flat
// colour 9, so that every copied pixel shows as a change on page 0.
void PrepareWipe() {
  SetScreen(Graphics16, 1, 0);
  SetWindow(1, 1, 320, 200);
  for (int x = 1; x <= 320; ++x) {
    // Gives 1 to 8, so a copied pixel differs both from the 9 on page 0 and from black. For x = 1,
    // y = 1 it is 1 + 4 % 8 = 5.
    for (int y = 1; y <= 200; ++y) PlotPixel(x, y, 1 + (x + 3 * y) % 8);
  }
  SetScreen(Graphics16, 0, 0);
  FillBox(1, 1, 320, 200, 9);
}

TEST(ColumnWipe, CopiesPageOneExceptRowZeroWhichTurnsBlack) {
  RecordingHost host;
  MachineScope machine(host);
  host.inner.SetTimeLimit(10);
  PrepareWipe();
  const Picture source = PagePicture(1);

  ColumnWipe();

  EXPECT_EQ(ActivePage(), 0);
  EXPECT_EQ(VisiblePage(), 0);
  EXPECT_EQ(PagePicture(1), source) << "page 1 is only read";
  const Picture shown = PagePicture(0);
  for (int column = 0; column < screenWidth; ++column) {
    ASSERT_EQ(shown[column], 0) << "row 0, column " << column;
  }
  // Starts at 1, as row 0 is not copied but blackened.
  for (int row = 1; row < screenHeight; ++row) {
    for (int column = 0; column < screenWidth; ++column) {
      const int i = row * screenWidth + column;
      ASSERT_EQ(shown[i], source[i]) << "row " << row << ", column " << column;
    }
  }
  // The main window is in force afterwards: logical (1, 1) is the bottom-left pixel.
  PlotPixel(1, 1, 15);
  EXPECT_EQ(PageAttribute(0, 0, 199), 15);
}

// The screen columns (0..319) of rows 1..199 that changed between two pictures.
std::set<int> ChangedColumns(const Picture& before, const Picture& after) {
  std::set<int> columns;
  // Row 0 is left out because it doesn't follow the strip pattern.
  for (int row = 1; row < screenHeight; ++row) {
    for (int column = 0; column < screenWidth; ++column) {
      const int i = row * screenWidth + column;
      if (before[i] != after[i]) columns.insert(column);
    }
  }
  return columns;
}

// Column c (16 pixels) takes its k-th 2-pixel strip in step c + k, k = 1..8.
std::set<int> ExpectedColumnsOfStep(int step) {
  std::set<int> columns;
  for (int c = 1; c <= 20; ++c) {
    // Step 10, for example, reaches c = 2 to 9: c = 2 gets its last strip (k = 8, pixels 30 and
    // 31) and c = 9 its first (k = 1, pixels 128 and 129).
    const int k = step - c;
    // This column has not started yet, or is already complete.
    if (k < 1 || k > 8) continue;
    columns.insert(16 * (c - 1) + 2 * (k - 1));
    columns.insert(16 * (c - 1) + 2 * (k - 1) + 1);
  }
  return columns;
}

TEST(ColumnWipe, StaggersTheColumnsOverTwentyEightPaletteSteps) {
  RecordingHost host;
  MachineScope machine(host);
  host.inner.SetTimeLimit(10);
  PrepareWipe();
  // The palette setting that ends each step waits for a frame: look at page 0 there.
  std::vector<Picture> afterStep{PagePicture(0)};
  // The list already holds the picture from before the wipe, so entry n is the screen after step
  // n.
  host.onFrame = [&] { afterStep.push_back(PagePicture(0)); };

  ColumnWipe();

  // 28 steps and the starting picture. An assert, because the loop below indexes up to 28.
  ASSERT_EQ(afterStep.size(), 29u) << "one palette pause per step";
  for (int step = 1; step <= 28; ++step) {
    // An exact match of the sets: a strip that comes too early, too late or twice over the wrong
    // columns shows up in its own step.
    EXPECT_EQ(ChangedColumns(afterStep[step - 1], afterStep[step]), ExpectedColumnsOfStep(step))
        << "step " << step;
  }
  // In step 1 even column 1 has k = 0, so nothing moves.
  EXPECT_TRUE(ExpectedColumnsOfStep(1).empty());
  EXPECT_EQ(*ExpectedColumnsOfStep(2).begin(), 0) << "column 1 starts in step 2";
  // c = 20 with k = 8 gives 304 + 14 = 318 and 319, the right edge.
  EXPECT_EQ(*ExpectedColumnsOfStep(28).rbegin(), 319) << "column 20 ends in step 28";
}

TEST(ColumnWipe, BlankPageOneErasesTheShownScreen) {
  RecordingHost host;
  MachineScope machine(host);
  host.inner.SetTimeLimit(10);
  testing::DrawTestPicture(0);
  // Selects page 1 for drawing while page 0 stays shown, so ClearPage empties only the source.
  SetScreen(Graphics16, 1, 0);
  ClearPage();

  ColumnWipe();

  // With a black source, row 0 needs no exception: the whole page is 0.
  EXPECT_EQ(PagePicture(0), Picture(screenWidth * screenHeight, 0));
}

// The text of a Text80 row, up to its last non-blank cell.
std::string Text80Row(int row) {
  std::string text;
  for (int column = 1; column <= 80; ++column) {
    text += static_cast<char>(Text80Cell(row, column).character);
  }
  // In a blank row the search gives npos, and npos + 1 wraps to 0, so the result is empty.
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

TEST(ExitScreen, LeavesThreeGreyLinesInTextModeAndOnTheTerminal) {
  RecordingHost host;
  MachineScope machine(host);
  host.inner.SetTimeLimit(10);
  testing::DrawTestPicture(0);

  ::testing::internal::CaptureStdout();
  // ExitScreen ends by throwing; -1 would remain if it returned.
  int status = -1;
  try {
    ExitScreen();
  } catch (const ProgramExit& exit) {
    status = exit.status;
  }
  const std::string terminal = ::testing::internal::GetCapturedStdout();

  EXPECT_EQ(status, 0);
  EXPECT_EQ(CurrentMode(), Text80);
  EXPECT_EQ(Text80Row(1), "Zentrik");
  std::ostringstream expectedTerminal;
  for (int row = 1; row <= 3; ++row) {
    EXPECT_FALSE(Text80Row(row).empty()) << "row " << row;
    // The expected output is built from the screen itself, so both must carry the same three
    // lines, without trailing blanks and converted from CP866 to UTF-8.
    expectedTerminal << Utf8FromCp866(Text80Row(row)) << '\n';
  }
  EXPECT_EQ(terminal, expectedTerminal.str());
  EXPECT_NE(terminal.find("Спасибо"), std::string::npos) << "Russian, as UTF-8";
  for (int row = 1; row <= 25; ++row) {
    if (row > 3) {
      EXPECT_EQ(Text80Row(row), "") << "row " << row;
    }
    for (int column = 1; column <= 80; ++column) {
      const TextCell cell = Text80Cell(row, column);
      // Blank cells may have any colour; only visible characters must be grey on black.
      if (cell.character == ' ') continue;
      EXPECT_EQ(cell.foreground, 7) << row << "," << column;
      EXPECT_EQ(cell.background, 0) << row << "," << column;
    }
  }
}

}  // namespace
}  // namespace zentrik
