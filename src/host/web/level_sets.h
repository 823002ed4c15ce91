#pragma once
// Level sets that reach the page from outside (a share link, a file the player loads):
// their bytes are checked as records of the level file before anything is played, so
// that a set is played whole or not at all, and each set's hall of fame is kept in the
// browser's storage under a key made from the set's bytes. Pure, so that it is tested
// natively.
#include <cstddef>
#include <string>
#include <string_view>

namespace zentrik {

// The largest set the page takes (about 500 levels): a link carries it in about 44 000
// characters, which every browser opens.
inline constexpr std::size_t largestLevelSet = 32 * 1024;

enum class SetFault {
  None,
  TooLarge,       // more than largestLevelSet bytes
  NoRecord,       // nothing but blanks and line ends
  RecordTooLong,  // a record of more than 60 characters
  OutsideTable,   // a character that is no cell pair of the level file
};

struct SetCheck {
  SetFault fault = SetFault::None;
  int records = 0;              // how many records the set holds (when whole)
  int level = 0;                // the record at fault, from 1
  unsigned char character = 0;  // the character at fault (OutsideTable)
};

// Reads the bytes record by record as the game reads its level file, and finds the first
// fault: no record, a record longer than 60 characters, a character outside the table.
SetCheck CheckLevelSet(std::string_view bytes);

// A name for the set's own files made from its bytes alone: 16 hexadecimal digits.
std::string SetContentKey(std::string_view bytes);

}  // namespace zentrik
