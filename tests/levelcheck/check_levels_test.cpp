// The level check for players: the line of figures of each level, the failing levels
// and rows named, and the status; the editor's figures column from the same report.
#include "levelcheck/check_levels.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "editor/edit_figures.h"
#include "flow/sprites.h"
#include "host/headless/headless_host.h"
#include "levels/level_set.h"
#include "platform/cp866.h"
#include "platform/machine.h"

namespace zentrik {
namespace {

// A row of stones across the top, nothing else: every launch row clears it.
LevelCells OpenLevel() {
  LevelCells cells{};
  for (int& cell : cells[0]) cell = 1;
  return cells;
}

// A stone in the middle of the field, walled in on all eight sides by green blocks: no
// ball can reach it.
LevelCells WalledStone() {
  LevelCells cells{};
  for (int row = 3; row <= 5; ++row) {
    for (int column = 4; column <= 6; ++column) cells[row][column] = 4;
  }
  cells[4][5] = 1;
  return cells;
}

std::string Printed(const std::vector<std::string>& records, int& status) {
  std::FILE* out = std::tmpfile();
  status = PrintLevelChecks(records, out);
  std::rewind(out);
  std::string text;
  for (int c; (c = std::fgetc(out)) != EOF;) text.push_back(static_cast<char>(c));
  std::fclose(out);
  return text;
}

class CheckLevelsTest : public ::testing::Test {
 protected:
  HeadlessHost host;
  MachineScope machine{host};
};

TEST_F(CheckLevelsTest, ALevelThatCannotBeClearedIsNamedWithItsRows) {
  int status = -1;
  const std::string text =
      Printed({EncodeLevelCells(OpenLevel()), EncodeLevelCells(WalledStone())}, status);
  EXPECT_EQ(status, 1);
  const std::size_t second = text.find("\nlevel  2: ");
  ASSERT_NE(second, std::string::npos) << text;
  EXPECT_TRUE(text.starts_with("level  1: clears from all 9 launch rows; ")) << text;
  EXPECT_NE(text.find("does not clear from launch rows 3 ("), std::string::npos) << text;
  EXPECT_NE(text.find("\nnot every level clears from every launch row: level 2 (rows 3 ("),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("level 1 ("), std::string::npos) << text;
  for (const char* figure : {" min median, ", " min slowest; ", " prize bricks; ",
                             " s at most without a strike; ", " rows of bat travel per return\n"}) {
    EXPECT_NE(text.find(figure), std::string::npos) << figure;
  }
}

TEST_F(CheckLevelsTest, EveryLevelClearingIsStatusZero) {
  int status = -1;
  const std::string text = Printed({EncodeLevelCells(OpenLevel())}, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
}

TEST_F(CheckLevelsTest, TheEditorsFiguresComeFromTheSameReport) {
  SpriteSet sprites;
  FillSpriteBanks(sprites);
  LevelCells walled = WalledStone();
  walled[0][0] = 2;  // a prize brick the ball can reach
  ClearingCheck check(sprites, 2, EncodeLevelCells(walled));
  int steps = 0;
  while (!check.Done()) {
    check.PlayNextRow();
    ++steps;
  }
  EXPECT_EQ(steps, 9);
  const std::vector<FigureLine> lines = FigureLinesOf(check.Report());
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[1].text, std::string("Ряды"_cp) + "  0/9");
  EXPECT_EQ(lines[1].colour, 12);
  std::vector<std::string> texts;
  for (const FigureLine& line : lines) {
    EXPECT_LE(line.text.size(), 9u) << line.text;
    texts.push_back(line.text);
  }
  EXPECT_NE(std::find(texts.begin(), texts.end(), std::string("Призы"_cp) + "   1"), texts.end());
}

}  // namespace
}  // namespace zentrik
