// A hall-of-fame file made by hand: names of any length and any byte drawn within their
// column, scores beyond the plain form kept exactly through a save, and pipes, endless
// files and links in the file's place.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "fixtures/work_dir.h"
#include "halloffame/hall_file.h"
#include "halloffame/hall_table.h"
#include "host/headless/headless_host.h"
#include "platform/display.h"
#include "platform/display_state.h"
#include "platform/errors.h"
#include "platform/machine.h"
#include "screens/screen_test_support.h"

namespace zentrik {
namespace {

namespace fs = std::filesystem;

class HallHazardsTest : public ::testing::Test {
 protected:
  HallHazardsTest() {
    host.SetTimeLimit(10);
    SetScreen(Graphics16, 1, 0);
    SetWindow(1, 1, 320, 200);
  }
  static void Put(const std::string& bytes) { checks::PutFile("Zentrik.his", bytes); }
  static std::string Get() { return checks::GetFile("Zentrik.his"); }
  // The table as ShowHallOfFame draws it on page 1 from the file `bytes`.
  testing::Picture Table(const std::string& bytes) const {
    Put(bytes);
    HallNames hallNames;
    HallScores hallScores;
    ShowHallOfFame(hallNames, hallScores, sprites.field);
    return testing::PagePicture(1);
  }
  checks::TempWorkDir folder_;
  HeadlessHost host;
  MachineScope machine{host};
  SpriteSet sprites;
};

// The glyph of `byte` as the font draws it in `colour`, 64 attributes row by row.
testing::Picture Glyph(unsigned char byte, int colour) {
  testing::Picture cell;
  for (int dy = 0; dy < 8; ++dy) {
    const unsigned bits = consoleFont8x8[byte * 8u + static_cast<unsigned>(dy)];
    for (int dx = 0; dx < 8; ++dx) {
      cell.push_back(static_cast<std::uint8_t>((bits & (0x80u >> dx)) ? colour : 0));
    }
  }
  return cell;
}

testing::Picture CellOf(const testing::Picture& page, int row, int column) {
  testing::Picture cell;
  for (int dy = 0; dy < 8; ++dy) {
    for (int dx = 0; dx < 8; ++dx) {
      cell.push_back(
          page[static_cast<std::size_t>((8 * (row - 1) + dy) * 320 + 8 * (column - 1) + dx)]);
    }
  }
  return cell;
}

bool InNameColumn(std::size_t pixel, int row) {
  const int y = static_cast<int>(pixel / 320);
  const int x = static_cast<int>(pixel % 320);
  return y / 8 + 1 == row && x / 8 + 1 >= 14 && x / 8 + 1 <= 24;
}

// A name of 5 000 characters, and names of the bytes that act on the screen when printed
// (12 clears the page, 9, 10, 11 and 13 move the cursor): each shows its first ten bytes
// as their pictures in columns 14..23, and the rest of the table is as with no names.
TEST_F(HallHazardsTest, NamesAreDrawnWithinTheirColumnAsPictures) {
  std::string longName;
  for (int i = 0; i < 5000; ++i) longName.push_back(static_cast<char>('A' + i % 26));
  const std::string controls = "\x0C\x09\x0A\x0B\x07\x1C\x1D\x1E\x1F\x0C\x0C";
  const std::string mixed =
      std::string("ab\x0C") + "\x0A" + "cd" + "\x0D" + "efgh";  // 13 in quotes
  const std::string file =
      "\"" + longName + "\",300\r\n\"" + controls + "\",200\r\n\"" + mixed + "\",100\r\n";
  const testing::Picture withNames = Table(file);
  const testing::Picture without = Table("\"\",300\r\n\"\",200\r\n\"\",100\r\n");

  const struct {
    int row;
    const std::string& name;
    int colour;
  } rows[] = {{3, longName, 12}, {4, controls, 14}, {5, mixed, 14}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.row);
    for (int k = 0; k < 10; ++k) {
      EXPECT_EQ(CellOf(withNames, r.row, 14 + k),
                Glyph(static_cast<unsigned char>(r.name[static_cast<std::size_t>(k)]), r.colour))
          << "column " << 14 + k;
    }
    EXPECT_EQ(CellOf(withNames, r.row, 24), Glyph(' ', r.colour));
  }
  std::size_t differing = 0;
  for (std::size_t p = 0; p < withNames.size(); ++p) {
    const bool nameCell = InNameColumn(p, 3) || InNameColumn(p, 4) || InNameColumn(p, 5);
    if (!nameCell && withNames[p] != without[p]) ++differing;
  }
  EXPECT_EQ(differing, 0u) << "pixels outside the names' columns";

  // The file keeps every name as it was read, when the table is saved again.
  HallNames hallNames;
  HallScores hallScores;
  Put(file);
  LoadHallOfFame(hallNames, hallScores);
  SaveHallOfFame(hallNames, hallScores);
  EXPECT_EQ(Get().substr(0, file.size()), file);
}

// Every score the table can hold comes back exactly from a save; a number beyond the
// range of the table's single-precision scores is read as the largest it can hold.
TEST_F(HallHazardsTest, ScoresRoundTripThroughTheFile) {
  const float largest = std::numeric_limits<float>::max();
  const std::vector<float> scores = {
      1e15f,       1.2345678e16f, 9.87654e30f,
      largest,     -largest,      2.5f,
      0.1f,        1e-30f,        std::numeric_limits<float>::denorm_min(),
      16777216.0f, 123456792.0f,  -7.0f,
      0.0f};
  HallNames hallNames;
  HallScores hallScores;
  hallNames.fill("");
  hallScores.fill(0);
  for (std::size_t i = 0; i < scores.size(); ++i) {
    hallNames[i + 1] = "P" + std::to_string(i + 1);
    hallScores[i + 1] = scores[i];
  }
  SaveHallOfFame(hallNames, hallScores);
  HallNames namesBack;
  HallScores scoresBack;
  LoadHallOfFame(namesBack, scoresBack);
  for (std::size_t i = 0; i < scores.size(); ++i) {
    EXPECT_EQ(namesBack[i + 1], hallNames[i + 1]);
    EXPECT_EQ(scoresBack[i + 1], scores[i]) << Get();
  }

  const std::string huge = "1" + std::string(400, '0');
  Put("\"Huge\"," + huge + "\r\n\"Minus\",-" + huge +
      "\r\n\"Beyond\",340282357000000000000000000000000000000\r\n");
  LoadHallOfFame(hallNames, hallScores);
  EXPECT_EQ(hallScores[1], largest);
  EXPECT_EQ(hallScores[2], -largest);
  EXPECT_EQ(hallScores[3], largest);
  SaveHallOfFame(hallNames, hallScores);
  LoadHallOfFame(namesBack, scoresBack);
  EXPECT_EQ(scoresBack, hallScores);
  EXPECT_EQ(namesBack, hallNames);
}

// A pipe or an endless device in the file's place ends in the error report at once; a
// link is followed, and stays a link after the save.
TEST_F(HallHazardsTest, PipesDevicesAndLinksInTheFilesPlace) {
  for (const bool pipe : {true, false}) {
    SCOPED_TRACE(pipe ? "a named pipe" : "a link to /dev/zero");
    fs::remove("Zentrik.his");
    if (pipe) {
      ASSERT_EQ(::mkfifo("Zentrik.his", 0644), 0);
    } else {
      fs::create_symlink("/dev/zero", "Zentrik.his");
    }
    HallNames hallNames;
    HallScores hallScores;
    try {
      LoadHallOfFame(hallNames, hallScores);
      ADD_FAILURE();
    } catch (const ServiceError& error) {
      EXPECT_EQ(error.Name(), "Path/File access error");
    }
  }
  fs::remove("Zentrik.his");
  fs::create_symlink("kept/table.his", "Zentrik.his");  // dangling: the folder is there
  fs::create_directory("kept");
  PlayerNames playerNames;
  PlayerNumbers playerScores{};
  playerNames[1] = "Ivan";
  playerScores[1] = 25;
  UpdateHallOfFame({1, playerNames, playerScores}, sprites.field);
  EXPECT_TRUE(fs::is_symlink("Zentrik.his"));
  EXPECT_TRUE(Get().starts_with("\"Ivan\",25\r\n\"\",0\r\n"));
  EXPECT_EQ(fs::file_size("kept/table.his"), Get().size());
}

}  // namespace
}  // namespace zentrik
