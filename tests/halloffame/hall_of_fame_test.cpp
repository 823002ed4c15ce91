/*
 * Runs the hall of fame against real files in temporary directories and checks both the bytes left
 * on disk and the table drawn on the screen. A list of cases drives loading, saving and updating:
 * each case prepares a file, performs one action, compares the file byte for byte and then loads
 * it again to compare the entries. Two further tests update the table after a one-player game and
 * look at the screen, once for the shipped level set and once for another set. Entries here are
 * listed from index 0, while the game's tables count places and players from 1.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "fixtures/work_dir.h"
#include "game_types.h"
#include "halloffame/hall_file.h"
#include "halloffame/hall_table.h"
#include "host/headless/headless_host.h"
#include "platform/cp866.h"
#include "platform/display.h"
#include "platform/errors.h"
#include "platform/file_places.h"
#include "platform/files.h"
#include "platform/machine.h"
#include "screens/screen_test_support.h"

namespace zentrik {
namespace {

namespace fs = std::filesystem;

using Entry = std::pair<std::string, int>;
using Entries = std::vector<Entry>;  // the filled entries from place 1 on; the rest are empty

// The file as the game writes it: 20 lines of a quoted name, a comma and the score.
std::string HallFile(const Entries& entries) {
  // Pads the list with empty entries up to hallSize lines, and ignores entries beyond that. With
  // Ivan's 120 alone the result is the line \"Ivan\",120 followed by 19 lines of \"\",0, each
  // ended by a carriage return and a line feed.
  std::string file;
  for (int i = 0; i < hallSize; ++i) {
    const Entry entry = i < static_cast<int>(entries.size()) ? entries[i] : Entry{"", 0};
    file += "\"" + entry.first + "\"," + std::to_string(entry.second) + "\r\n";
  }
  return file;
}

// Ranked(100, 20) runs from P1 with 100 down to P20 with 81, so the scores are distinct and
// already in table order.
Entries Ranked(int first, int count) {  // "P1".."Pn" with scores first, first-1, ...
  Entries entries;
  for (int i = 0; i < count; ++i) entries.push_back({"P" + std::to_string(i + 1), first - i});
  return entries;
}

// Tells a missing file (no value) from an empty one (an empty string), a difference the first case
// depends on. Binary mode keeps the line ends as they are on disk.
std::optional<std::string> ReadHallFile() {
  std::ifstream in("Zentrik.his", std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  // For an empty file this insertion copies nothing and marks the string stream as failed, but
  // str() still gives the empty string that is wanted.
  bytes << in.rdbuf();
  return bytes.str();
}

// Replaces the whole file. The stream is a temporary that closes at the end of the statement, so
// the bytes are written out before the game code opens the file.
void WriteHallFile(const std::string& bytes) {
  std::ofstream("Zentrik.his", std::ios::binary) << bytes;
}

// Two recognisable tiles for the brick columns, in the banks' slots.
void FillTestBanks(SpriteBank& fieldSprites) {
  // Draws on page 1 while page 0 stays visible. Both tiles are painted at the same spot, so each
  // must be captured before the next box covers it. Page 0 is made active again at the end, and
  // the colours 6 and 2 are the ones the table test looks for in its brick columns.
  SetScreen(Graphics16, 1, 0);
  SetWindow(1, 1, 320, 200);
  FillBox(1, 1, 16, 16, 6);
  CaptureImage(1, 1, 16, 16, fieldSprites, stoneBrickSprite);
  FillBox(1, 1, 16, 16, 2);
  CaptureImage(1, 1, 16, 16, fieldSprites, greenBrickSprite);
  SetScreen(Graphics16, 0, 0);
}

// Selects which of the game's entry points RunAction calls.
enum class Action { Load, Save, Update };

// One row of the case list: the file to start from, the action with its input, and what must be on
// disk afterwards.
struct HallCase {
  const char* label;
  std::optional<std::string> fileBefore;  // none: no file in the directory
  Action action;
  Entries saved;     // Save: the tables; Update: the players of the game, in player order
  Entries expected;  // the entries afterwards, as loaded from the file
  std::optional<std::string> fileAfter;  // none: the 20 lines of `expected`
  // Any negative value means that no write failure is injected.
  long failAfterBytes = -1;              // the disk fills up after so many bytes
};

// Two cases need a closer look. The extra P21 line is there to vanish: the entries stay the same,
// so its absence proves the file was rewritten with 20 lines. In the full-disk case the new file
// would be 124 bytes, 10 for Lost and 6 for each of 19 empty lines, so a limit of 40 stops the
// save after six lines, and the old file must survive whole.
const HallCase hallCases[] = {
    {"an empty directory gets an empty file and 20 empty entries",
     std::nullopt,
     Action::Load,
     {},
     {},
     ""},
    {"a save writes 20 lines, empty entries as two quotes and 0",
     std::nullopt,
     Action::Save,
     {{"Ivan", 120}},
     {{"Ivan", 120}},
     std::nullopt},
    {"names with blanks and commas come back unchanged",
     std::nullopt,
     Action::Save,
     {{" Ann, the 2nd", 50}, {"a b  c ", 40}, {",", 7}},
     {{" Ann, the 2nd", 50}, {"a b  c ", 40}, {",", 7}},
     std::nullopt},
    {"the only player of a game enters an empty table at place 1",
     std::nullopt,
     Action::Update,
     {{"Ivan", 25}},
     {{"Ivan", 25}},
     std::nullopt},
    {"an equal score ranks below the entry it equals",
     HallFile({{"Old", 50}, {"Low", 10}}),
     Action::Update,
     {{"New", 50}},
     {{"Old", 50}, {"New", 50}, {"Low", 10}},
     std::nullopt},
    {"equal scores of one game: the lower player number ranks higher",
     std::nullopt,
     Action::Update,
     {{"First", 30}, {"Second", 30}, {"First", 31}},
     {{"First", 31}, {"First", 30}, {"Second", 30}},
     std::nullopt},
    {"a score of 0 or below never enters, not even an empty table",
     std::nullopt,
     Action::Update,
     {{"Zero", 0}, {"Minus", -5}},
     {},
     std::nullopt},
    {"a new best pushes the others down and the last one out",
     HallFile(Ranked(100, 20)),
     Action::Update,
     {{"Best", 1000}},
     [] {
       // Takes 19 old entries, not 20: with Best in front the table is full again, ending at P19
       // with 82, and P20 with 81 has dropped out.
       Entries e = Ranked(100, 19);
       e.insert(e.begin(), {"Best", 1000});
       return e;
     }(),
     std::nullopt},
    {"a score below all 20 changes nothing, yet the file is written again",
     HallFile(Ranked(100, 20)) + "\"P21\",1\r\n",
     Action::Update,
     {{"Low", 10}},
     Ranked(100, 20),
     std::nullopt},
    {"a short file gives empty entries after its last line",
     "\"Ann\",5\r\n",
     Action::Load,
     {},
     {{"Ann", 5}},
     "\"Ann\",5\r\n"},
    {"a disk that fills up half-way leaves the previous file",
     HallFile({{"Kept", 77}}),
     Action::Save,
     {{"Lost", 1}},
     {{"Kept", 77}},
     HallFile({{"Kept", 77}}),
     40},
};

// Clears the tables before filling them, so places after the last entry hold an empty name and 0.
// Entry i goes to place i + 1, and element 0 stays empty.
void SetTables(const Entries& entries, HallNames& hallNames, HallScores& hallScores) {
  hallNames.fill("");
  hallScores.fill(0);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    hallNames[i + 1] = entries[i].first;
    hallScores[i + 1] = static_cast<float>(entries[i].second);
  }
}

// Performs the case's action and discards the tables it used; the caller judges the result by the
// file alone. A ServiceError passes through to the caller, which the full-disk case relies on.
void RunAction(const HallCase& c) {
  HallNames hallNames;
  HallScores hallScores;
  switch (c.action) {
    case Action::Load: LoadHallOfFame(hallNames, hallScores); break;
    case Action::Save:
      SetTables(c.saved, hallNames, hallScores);
      SaveHallOfFame(hallNames, hallScores);
      break;
    case Action::Update: {
      PlayerNames playerNames;
      PlayerNumbers playerScores{};
      // The position in the list becomes the player number, starting at 1. The case of equal
      // scores depends on this: First is player 1 and Second is player 2, so First must rank
      // higher.
      for (std::size_t i = 0; i < c.saved.size(); ++i) {
        playerNames[i + 1] = c.saved[i].first;
        playerScores[i + 1] = c.saved[i].second;
      }
      SpriteBank fieldSprites{};
      // Updating also draws the table with its brick columns, so the bank needs real tiles even
      // where a case checks nothing but the file.
      FillTestBanks(fieldSprites);
      UpdateHallOfFame({static_cast<int>(c.saved.size()), playerNames, playerScores}, fieldSprites);
      break;
    }
  }
}

TEST(HallOfFame, FileAndUpdate) {
  for (const HallCase& c : hallCases) {
    SCOPED_TRACE(c.label);
    // A fresh directory for each case keeps one case's file from reaching the next; cases without
    // a starting file depend on that.
    checks::TempWorkDir directory;
    HeadlessHost host;
    MachineScope machine(host);
    host.SetTimeLimit(10);
    SetScreen(Graphics16, 0, 0);
    SetWindow(1, 1, 320, 200);
    if (c.fileBefore) WriteHallFile(*c.fileBefore);

    if (c.failAfterBytes >= 0) {
      InjectWriteFailure(c.failAfterBytes, ENOSPC);
      // EXPECT_THROW checks the type of the exception and nothing more, so the inner handler
      // compares the error's name and throws it on for the outer check.
      EXPECT_THROW(
          {
            try {
              RunAction(c);
            } catch (const ServiceError& error) {
              EXPECT_EQ(error.Name(), "Disk full");
              throw;
            }
          },
          ServiceError);
      // The failure is lifted before anything else is done with files, so that it cannot reach the
      // load below or the cases that follow.
      InjectWriteFailure(-1, 0);
      // The exception broke off the save part-way, so files it may have left open are closed
      // before the result is read.
      CloseAllFiles();
    } else {
      RunAction(c);
    }

    // The bytes are compared before the load below, because loading creates the file when there is
    // none and could hide that the action had not.
    EXPECT_EQ(ReadHallFile(), c.fileAfter ? *c.fileAfter : HallFile(c.expected));
    HallNames hallNames;
    HallScores hallScores;
    LoadHallOfFame(hallNames, hallScores);
    // Goes through all the places, not just the listed ones, so a stray entry left further down
    // the table is caught too.
    for (int i = 1; i <= hallSize; ++i) {
      const std::size_t k = static_cast<std::size_t>(i - 1);
      const Entry expected = k < c.expected.size() ? c.expected[k] : Entry{"", 0};
      EXPECT_EQ(hallNames[i], expected.first) << "place " << i;
      EXPECT_EQ(hallScores[i], static_cast<float>(expected.second)) << "place " << i;
    }
    EXPECT_EQ(hallNames[0], "");
  }
}

// The rows of the table after Ivan's 250 between Old's 300 and Mid's 200: where each
// text begins and its colour.
struct TableRow {
  // Text cells counted from 1, as on the 40-column screen, where each cell is 8 by 8 pixels.
  int row, column;
  std::string_view text;
  int colour;
};
// Place p stands on row p + 2. The rows are picked at the edges of the colour bands: place 1 in
// 12, places 2 to 5 in 14, 6 to 10 in 10, and 11 to 20 in 9. Scores fill six columns from column
// 25, aligned right, so 300 has three blanks before it.
const TableRow tableRows[] = {
    {2, 14, "Лучшие игроки :"_cp, 13},
    {3, 11, " 1.Old ", 12},
    {3, 25, "   300", 12},
    {4, 11, " 2.Ivan ", 14},
    {4, 25, "   250", 14},
    {5, 11, " 3.Mid ", 14},
    {5, 25, "   200", 14},
    {7, 11, " 5. ", 14},
    {8, 11, " 6. ", 10},
    {12, 11, "10. ", 10},
    {12, 25, "     0", 10},
    {13, 11, "11. ", 9},
    {22, 11, "20. ", 9},
    {22, 25, "     0", 9},
    {23, 11, "Выход- любая клавиша"_cp, 11},
};

// Follows one update through to the screen. Ivan's 250 must land between 300 and 200, and the
// finished table must have been carried from page 1, where it is drawn, to the visible page 0.
TEST(HallOfFame, TableShowsPlacesNamesScoresInBandsBetweenBrickColumns) {
  checks::TempWorkDir directory;
  testing::RecordingHost host;
  MachineScope machine(host);
  host.inner.SetTimeLimit(10);
  SetScreen(Graphics16, 0, 0);
  SetWindow(1, 1, 320, 200);
  WriteHallFile(HallFile({{"Old", 300}, {"Mid", 200}}));
  SpriteBank fieldSprites{};
  FillTestBanks(fieldSprites);
  PlayerNames playerNames;
  PlayerNumbers playerScores{};
  playerNames[1] = "Ivan";
  playerScores[1] = 250;

  UpdateHallOfFame({1, playerNames, playerScores}, fieldSprites);

  EXPECT_EQ(ActivePage(), 0);
  EXPECT_EQ(VisiblePage(), 0);
  const testing::Picture table = testing::PagePicture(1);
  const testing::Picture shown = testing::PagePicture(0);
  // Skipping 320 pixels leaves the top screen row out of the comparison; rows 1 to 199 must match
  // exactly.
  EXPECT_TRUE(std::equal(shown.begin() + 320, shown.end(), table.begin() + 320))
      << "the table is wiped onto page 0";
  for (const TableRow& r : tableRows) {
    EXPECT_TRUE(testing::RowShowsText(0, r.row, r.column, r.text, r.colour))
        << "row " << r.row << ", column " << r.column;
  }
  // Tiles from the bottom (rows 180..195) to the top (rows 4..19): stone, stone, stone,
  // green on the left, green, stone, stone, stone on the right; nothing below or above.
  const int stone = 6, green = 2;
  // Left edges of the tiles as screen columns. Adding 8 samples the middle of each tile.
  const int tileColumns[] = {0, 16, 32, 48, 256, 272, 288, 304};
  const int tileColours[] = {stone, stone, stone, green, green, stone, stone, stone};
  for (int t = 0; t < 8; ++t) {
    // Rows 4 and 195 are the outermost rows of the columns, which hold 192 rows or 12 tiles of 16.
    // Together with rows 3 and 196 below, they fix both ends to the pixel.
    for (const int row : {4, 100, 195}) {
      EXPECT_EQ(PageAttribute(0, tileColumns[t] + 8, row), tileColours[t])
          << "column " << tileColumns[t] << ", row " << row;
    }
    EXPECT_EQ(PageAttribute(0, tileColumns[t] + 8, 196), 0);
    EXPECT_EQ(PageAttribute(0, tileColumns[t] + 8, 3), 0);
  }
}

// A set other than the shipped one enters its scores into its own table, NAME.his
// beside Zentrik.his, which stays as it was; its table shows the set's name under the
// title, and the places a row lower.
TEST(HallOfFame, EachSetKeepsItsOwnTable) {
  // The shipped table starts with an entry of its own, so a score written to the wrong file would
  // show up as a change in it.
  checks::TempWorkDir directory;
  testing::RecordingHost host;
  MachineScope machine(host);
  host.inner.SetTimeLimit(10);
  SetScreen(Graphics16, 0, 0);
  SetWindow(1, 1, 320, 200);
  const std::string shipped = HallFile({{"Old", 300}});
  WriteHallFile(shipped);
  fs::create_directory("sets");
  // Must come before the update, which takes both the table's file name and the heading from this
  // path. No level file is created there: the path alone is enough for this test.
  SetLevelSetFile("sets/Мои уровни.dat");
  SpriteBank fieldSprites{};
  FillTestBanks(fieldSprites);
  PlayerNames playerNames;
  PlayerNumbers playerScores{};
  playerNames[1] = "Ivan";
  playerScores[1] = 250;

  UpdateHallOfFame({1, playerNames, playerScores}, fieldSprites);

  EXPECT_EQ(ReadHallFile(), shipped);
  EXPECT_EQ(checks::GetFile("Мои уровни.his"), HallFile({{"Ivan", 250}}));
  EXPECT_FALSE(fs::exists("sets/Мои уровни.his"));  // kept where Zentrik.his is kept
  EXPECT_TRUE(testing::RowShowsText(0, 2, 14, "Лучшие игроки :"_cp, 13));
  // The heading takes row 3, which moves place 1 to row 4, place 20 to row 23 and the closing line
  // to row 24. Screen text is compared in code page 866, hence the suffix, while the file name
  // above is used without it.
  EXPECT_TRUE(testing::RowShowsText(0, 3, 17, "Мои уровни"_cp, 7));
  EXPECT_TRUE(testing::RowShowsText(0, 4, 11, " 1.Ivan ", 12));
  EXPECT_TRUE(testing::RowShowsText(0, 23, 11, "20. ", 9));
  EXPECT_TRUE(testing::RowShowsText(0, 24, 11, "Выход- любая клавиша"_cp, 11));
}

}  // namespace
}  // namespace zentrik
