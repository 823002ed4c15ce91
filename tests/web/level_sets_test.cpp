// The page's check of a level set it is given: the records as the game reads its level
// file, and the first fault a player is told of.
#include "host/web/level_sets.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "game_types.h"
#include "levels/brick_field.h"
#include "levels/level_set.h"

namespace zentrik {
namespace {

const std::string blankRecord = '"' + std::string(60, ' ') + "\"\r\n";

struct SetCase {
  const char* name;
  std::string bytes;
  SetFault fault;
  int level;  // the record at fault, or how many records a whole set holds
  unsigned char character = 0;
};

TEST(LevelSets, SetsAreCheckedRecordByRecordAsTheGameReadsThem) {
  const SetCase cases[] = {
      {"one quoted record", blankRecord, SetFault::None, 1},
      {"the shipped form, three records", "<=>?@a\r\n" + blankRecord + "eeeeee\r\n", SetFault::None,
       3},
      {"no line end after the last record", "======", SetFault::None, 1},
      {"a short record is whole (its last pairs repeat)", "=\r\n", SetFault::None, 1},
      {"sixty characters", std::string(60, '=') + "\r\n", SetFault::None, 1},
      {"two records on one line, by the comma", "==,<<\r\n", SetFault::None, 2},
      {"an empty file", "", SetFault::NoRecord, 0},
      {"blanks and lone line feeds", "   \n \n", SetFault::NoRecord, 0},
      {"the end-of-file byte first", "\x1A======\r\n", SetFault::NoRecord, 0},
      {"sixty-one characters", std::string(61, '=') + "\r\n", SetFault::RecordTooLong, 1},
      {"line feeds alone join the lines into one record",
       "======\n======\n======\n======\n"
       "======\n======\n======\n======\n======\n======\n======\n",
       SetFault::RecordTooLong, 1},
      {"an upper-case letter in record 2", "======\r\n==A===\r\n", SetFault::OutsideTable, 2, 'A'},
      {"a byte of a picture", "\xDB\xDB\r\n", SetFault::OutsideTable, 1, 0xDB},
      {"a quote never closed takes the line end in", "\"=====\r\n=====\r\n", SetFault::OutsideTable,
       1, '\r'},
      {"larger than the page takes", std::string(largestLevelSet + 1, '='), SetFault::TooLarge, 0},
  };
  for (const SetCase& c : cases) {
    const SetCheck check = CheckLevelSet(c.bytes);
    EXPECT_EQ(check.fault, c.fault) << c.name;
    EXPECT_EQ(c.fault == SetFault::None ? check.records : check.level, c.level) << c.name;
    EXPECT_EQ(check.character, c.character) << c.name;
    // The page takes what the game takes with --levels (the size aside, which is the page's).
    if (c.fault != SetFault::TooLarge) {
      const LevelSetReading reading = ReadLevelSet(c.bytes);
      EXPECT_EQ(reading.Good(), c.fault == SetFault::None) << c.name;
      if (reading.Good()) {
        EXPECT_EQ(static_cast<int>(reading.records.size()), check.records) << c.name;
      }
    }
  }
}

// The check takes exactly the characters that the brick field decodes as cell pairs: a
// character outside them repeats the pair before ('=', stone and stone).
TEST(LevelSets, TheCheckTakesTheCharactersTheBrickFieldDecodes) {
  for (int byte = 1; byte < 256; ++byte) {
    const char character = static_cast<char>(byte);
    if (std::string_view("\",\r\n \x1A").find(character) != std::string_view::npos)
      continue;  // field syntax
    BrickField field{};
    DecodeLevelRecord(std::string{'=', character}, field, 1);
    const bool decoded =
        character == '=' || field[1][4][2] != stoneBrick || field[1][5][2] != stoneBrick;
    EXPECT_EQ(CheckLevelSet(std::string{'=', character}).fault == SetFault::None, decoded) << byte;
  }
}

TEST(LevelSets, TheContentKeyFollowsEveryByte) {
  EXPECT_EQ(SetContentKey("======\r\n"), SetContentKey("======\r\n"));
  EXPECT_NE(SetContentKey("======\r\n"), SetContentKey("=====<\r\n"));
  EXPECT_NE(SetContentKey("======\r\n"), SetContentKey("======\n"));
  EXPECT_EQ(SetContentKey("").size(), 16u);
}

}  // namespace
}  // namespace zentrik
