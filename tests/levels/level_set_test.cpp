// Level sets: the record writer against the game's own decoder and field reader, the
// check of a set's file with the line of its first fault, the count of its records, and
// the name of each set's hall of fame.
#include "levels/level_set.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "fixtures/work_dir.h"
#include "game_types.h"
#include "host/headless/headless_host.h"
#include "levels/brick_field.h"
#include "platform/errors.h"
#include "platform/fields.h"
#include "platform/file_places.h"
#include "platform/machine.h"

namespace zentrik {
namespace {

// The cells the game's own decoder makes of a record, as LevelCells.
LevelCells GameDecoded(std::string_view record) {
  // Only player 1's slot is used; the field starts out all zero and is handed to the game's
  // decoder, so the result owes nothing to EncodeLevelCells or DecodeLevelCells.
  BrickField field{};
  DecodeLevelRecord(record, field, 1);
  LevelCells cells{};
  for (int row = 2; row <= 11; ++row) {
    // The field is indexed column first, with bricks in columns 2 to 13 and rows 2 to 11, while
    // LevelCells is row first from 0: field[1][13][11] lands in cells[9][11].
    for (int column = 2; column <= 13; ++column) cells[row - 2][column - 2] = field[1][column][row];
  }
  return cells;
}

// The records the game's field reader takes from the bytes, one field after another.
std::vector<std::string> FieldsRead(const std::string& bytes) {
  FieldReader reader(bytes);
  std::vector<std::string> fields;
  // ReadText returning false ends the loop; an empty field is still a record and is kept.
  for (std::string field; reader.ReadText(field);) fields.push_back(field);
  return fields;
}

// A pair of cells is stored as the character at 5 * left + right, so 4 and 3 give index 23, 'd'.
// All 25 pairs are tried, each in an otherwise empty level.
TEST(LevelSetWriter, EveryCellPairHasItsCharacter) {
  const std::string_view table = " !#:;<=>?@$%&'()*+-.abcde";
  for (int left = 0; left <= 4; ++left) {
    for (int right = 0; right <= 4; ++right) {
      SCOPED_TRACE(5 * left + right);
      LevelCells cells{};
      cells[4][6] = left;  // row 6, columns 8 and 9: character 6 * 4 + 4 of the record
      cells[4][7] = right;
      const std::string record = EncodeLevelCells(cells);
      ASSERT_EQ(record.size(), 60u);
      // Six characters make a row: four full rows take 24, and column index 6 is the fourth pair,
      // hence index 27 counted from 0.
      EXPECT_EQ(record[27], table[static_cast<std::size_t>(5 * left + right)]);
      EXPECT_EQ(GameDecoded(record), cells);
    }
  }
}

// A quoted record takes 64 bytes (60 characters, two quotes, CR LF) and an unquoted one 62, so the
// four records start at 0, 64, 128 and 190. A blank at just one end is enough to need quotes, as
// the last record shows.
TEST(LevelSetWriter, BlanksAtEitherEndAreQuotedAndKept) {
  LevelCells stoneInTheMiddle{};
  stoneInTheMiddle[5][5] = 1;
  LevelCells greenAtBothEnds{};
  greenAtBothEnds[0][0] = 4;
  greenAtBothEnds[9][11] = 4;
  LevelCells greenFirstOnly{};
  greenFirstOnly[0][0] = 4;
  greenFirstOnly[0][1] = 4;
  const std::vector<std::string> records = {
      EncodeLevelCells(LevelCells{}), EncodeLevelCells(stoneInTheMiddle),
      EncodeLevelCells(greenAtBothEnds), EncodeLevelCells(greenFirstOnly)};
  const std::string bytes = LevelSetBytes(records);
  EXPECT_EQ(bytes.substr(0, 64), "\"" + std::string(60, ' ') + "\"\r\n");
  // Cells 4 0 give index 20, 'a', and the closing 0 4 give index 4, ';'. With no blank at either
  // edge the writer adds no quotes.
  EXPECT_EQ(bytes.substr(128, 62), "a" + std::string(58, ' ') + ";\r\n");  // unquoted
  EXPECT_EQ(bytes.substr(190, 2), "\"e");
  EXPECT_EQ(bytes.size(), 64u + 64u + 62u + 64u);
  EXPECT_EQ(FieldsRead(bytes), records);
}

// The fixed seed makes the same 200 levels on every run, so a failing index can be reproduced.
TEST(LevelSetWriter, RandomLevelsComeBackThroughTheGamesReaderAndDecoder) {
  std::mt19937 random(21);
  std::vector<LevelCells> levels(200);
  std::vector<std::string> records;
  for (LevelCells& cells : levels) {
    // Sparse and dense levels alike, so that blanks at the ends come up often.
    const int empties = static_cast<int>(random() % 10);
    for (auto& row : cells) {
      for (int& cell : row)
        cell = static_cast<int>(random() % 10) < empties ? 0 : static_cast<int>(1 + random() % 4);
    }
    records.push_back(EncodeLevelCells(cells));
  }
  const std::vector<std::string> read = FieldsRead(LevelSetBytes(records));
  // Must stop the test on a mismatch, because the loop below indexes read by level.
  ASSERT_EQ(read.size(), levels.size());
  for (std::size_t i = 0; i < levels.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(GameDecoded(read[i]), levels[i]);
    // DecodeLevelCells has to agree with the game's decoder on every level, not merely undo the
    // writer.
    EXPECT_EQ(DecodeLevelCells(read[i]), levels[i]);
  }
  const LevelSetReading checked = ReadLevelSet(LevelSetBytes(records));
  EXPECT_TRUE(checked.Good()) << checked.fault;
  EXPECT_EQ(checked.records, records);
}

TEST(LevelSetCheck, NamesTheLineOfTheFirstFault) {
  const std::string good = std::string(60, '=') + "\r\n";
  struct Case {
    const char* what;
    std::string bytes;
    int line;  // 0: good
    std::string fault;
    std::size_t records;
  };
  // A comma ends a record as a line end does, so "===,<<<" and ",>" give four records, one of them
  // empty. The byte 0 case passes its length of 7 explicitly, since the literal would otherwise
  // stop at the zero.
  const Case cases[] = {
      {"empty file", "", 1, "no level record in the file", 0},
      {"only blank lines", "\r\n  \r\n", 0, "", 2},  // two empty records: two empty levels
      {"only an end-of-file mark", "\x1A", 1, "no level record in the file", 0},
      {"a short record is good", "<=>?@a\r\n", 0, "", 1},
      {"quoted blanks", "\"  <  \"\r\n", 0, "", 1},
      {"garbage", "GIF89a\x01\x02", 1, "the character 'G' is not one of the level characters", 0},
      {"bad character on line 3", good + good + std::string(59, '=') + "x\r\n", 3,
       "the character 'x' is not one of the level characters", 2},
      {"control byte", good + "==\x07==\r\n", 2, "the byte 0x07 is not one of the level characters",
       1},
      {"record too long", good + std::string(61, '=') + "\r\n", 2,
       "a record of 61 characters (60 at most)", 1},
      {"lines ended by LF alone", good.substr(0, 60) + "\n" + good.substr(0, 60) + "\n", 1,
       "a record of 120 characters (60 at most); its lines end in LF alone, and the game needs CR "
       "LF",
       0},
      {"a comma parts two records on one line", "===,<<<\r\n,>\r\n", 0, "", 4},
      {"byte 0 is dropped as the game drops it", std::string("==\0==\r\n", 7), 0, "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const LevelSetReading reading = ReadLevelSet(c.bytes);
    EXPECT_EQ(reading.faultLine, c.line);
    // Only the beginning of the message is compared. For a good case the expected text is empty
    // and this holds for any message, so there the line number 0 carries the check.
    EXPECT_EQ(reading.fault.substr(0, c.fault.size()), c.fault);
    EXPECT_EQ(reading.records.size(), c.records);
    if (c.line == 0) {
      // Whatever the check accepts must be split into exactly the records the game's reader takes.
      EXPECT_EQ(reading.records, FieldsRead(c.bytes));
    }
  }
}

TEST(LevelSetFiles, SavedSetReadsBackAndComplaintsNameFileAndLine) {
  checks::TempWorkDir dir;
  std::string why;
  const std::vector<std::string> records = {std::string(60, '='), std::string(60, ' ')};
  ASSERT_TRUE(SaveLevelSetFile("mine.dat", records, why)) << why;
  EXPECT_EQ(checks::GetFile("mine.dat"), LevelSetBytes(records));
  // A successful save leaves no file with the .saving suffix behind.
  EXPECT_FALSE(std::filesystem::exists("mine.dat.saving"));
  const LevelSetFile saved = ReadLevelSetFile("mine.dat");
  EXPECT_EQ(saved.reading.records, records);
  EXPECT_EQ(LevelSetComplaint("mine.dat", saved), "");

  checks::PutFile("empty.dat", "");
  EXPECT_EQ(LevelSetComplaint("empty.dat", ReadLevelSetFile("empty.dat")),
            "empty.dat:1: no level record in the file");
  EXPECT_TRUE(ReadLevelSetFile("missing.dat").unreadable);
  // A file that cannot be read has no line to name, so the complaint holds the path and the
  // system's error text only.
  EXPECT_EQ(LevelSetComplaint("missing.dat", ReadLevelSetFile("missing.dat")),
            "missing.dat: No such file or directory");
  EXPECT_FALSE(SaveLevelSetFile("no/such/folder/x.dat", records, why));
  EXPECT_FALSE(why.empty());
}

TEST(LevelSetFiles, CountsTheRecordsOfTheLevelFilePlayed) {
  checks::TempWorkDir dir;
  HeadlessHost host;
  MachineScope machine(host);
  checks::PutFile("three.dat", LevelSetBytes({"=", "<", ">"}));
  SetLevelSetFile("three.dat");
  // Records are counted whatever their length; these have one character each.
  EXPECT_EQ(CountLevelRecords(), 3);
  SetLevelSetFile("missing.dat");
  // A missing file raises an error instead of counting as zero records.
  EXPECT_THROW(CountLevelRecords(), ServiceError);
}

// The name is the last path component without its final extension: "two.parts.dat" keeps
// "two.parts", and ".dat" stays whole. The shipped file's name gives an empty set name, yet its
// hall is still Zentrik.his.
TEST(LevelSetNames, EachSetKeepsItsOwnHallOfFame) {
  struct Case {
    const char* path;
    const char* name;
    const char* hall;
  };
  const Case cases[] = {
      {"mine.dat", "mine", "mine.his"},
      {"/home/a/sets/Уровни.dat", "Уровни", "Уровни.his"},
      {"sets/two.parts.dat", "two.parts", "two.parts.his"},
      {"noextension", "noextension", "noextension.his"},
      {".dat", ".dat", ".dat.his"},
      {"Zentrik.dat", "", "Zentrik.his"},  // the shipped set, wherever its file lies
      {"/usr/share/zentrik/Zentrik.dat", "", "Zentrik.his"},
  };
  HeadlessHost host;
  MachineScope machine(host);
  EXPECT_EQ(HallFileName(), "Zentrik.his");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(LevelSetNameOf(c.path), c.name);
    SetLevelSetFile(c.path);
    EXPECT_EQ(LevelSetName(), c.name);
    EXPECT_EQ(HallFileName(), c.hall);
    // The game goes on asking for "Zentrik.dat"; choosing a set redirects that request to the
    // chosen path alone.
    EXPECT_EQ(InputPaths("Zentrik.dat"), std::vector<std::string>{c.path});
  }
  ResetFilePlaces();
  EXPECT_EQ(HallFileName(), "Zentrik.his");
}

}  // namespace
}  // namespace zentrik
