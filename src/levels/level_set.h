#pragma once
// A level set: a file of one or more level records, as the game reads them. Its records
// are checked when the set is chosen (so that a broken file is refused at once, naming
// the line at fault), written back in exactly the record format, and counted for the
// wrap from the last level to the first. A set other than the shipped one keeps its own
// hall of fame, named after the set.
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace zentrik {

// The 120 cells of a brick area, by row 2..11 (index 0..9) and column 2..13 (0..11).
using LevelCells = std::array<std::array<int, 12>, 10>;

inline constexpr std::size_t levelRecordLength = 60;

// levelCharTable: character i (from 0) stands for the cell pair (i / 5, i % 5).
inline constexpr std::string_view levelCharTable = " !#:;<=>?@$%&'()*+-.abcde";
static_assert(levelCharTable.size() == 25);

// The record of a brick area: 60 characters of levelCharTable, one for each pair of
// cells. A cell value outside 0..4 is written as empty.
std::string EncodeLevelCells(const LevelCells& cells);
// The brick area a record stands for, decoded as the game decodes it.
LevelCells DecodeLevelCells(std::string_view record);
// True when a cell holds a brick the ball can break (1, 2 or 3).
bool HasBreakableBrick(const LevelCells& cells);

// The bytes of a set file: one line a record, ended by CR LF as the shipped file's; a
// record that begins or ends with a blank stands between double quotes, which the field
// reader needs to keep its blanks.
std::string LevelSetBytes(const std::vector<std::string>& records);

// A set file read and checked: its records, or the first fault with its line (from 1).
struct LevelSetReading {
  std::vector<std::string> records;
  int faultLine = 0;  // 0: no fault
  std::string fault;  // what is wrong, in one line
  bool Good() const { return faultLine == 0; }
};

// Reads the records from a file's bytes with the game's own field reader and checks
// them: at least one record, each of at most 60 characters, every character one of
// levelCharTable. A shorter record is good (the game repeats its last pair).
LevelSetReading ReadLevelSet(std::string_view bytes);
// The same for a file; a file that cannot be read is a fault of line 0 with `unreadable`
// set and the system's reason.
struct LevelSetFile {
  LevelSetReading reading;
  bool unreadable = false;
  std::string why;  // unreadable: the reason
};
LevelSetFile ReadLevelSetFile(const std::string& path);
// "FILE:LINE: fault" (or "FILE: reason" for a file that cannot be read); empty when good.
std::string LevelSetComplaint(const std::string& path, const LevelSetFile& file);

// Writes the set to `path` whole or not at all: into a file beside it, renamed over it.
// False, with the reason in `why`, when it cannot be written.
bool SaveLevelSetFile(const std::string& path, const std::vector<std::string>& records,
                      std::string& why);

// The number of records of the level file Zentrik.dat (or the file that stands in for
// it), read through the file channel.
int CountLevelRecords();

}  // namespace zentrik
