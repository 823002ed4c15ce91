#pragma once
// Two pages of the game open at once share the browser's one copy of the hall of fame.
// Each page keeps the entries its own games have added and enters every one of them
// that the kept table lacks into the table as it is kept now, the way the game enters a
// score; so whichever page writes last, no page's entry is lost. A table is handled as
// its record lines ("name",score without the line end), each line a whole entry.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zentrik {

using HallLines = std::vector<std::string>;
// The game's table has 20 entries; its file 20 lines.
inline constexpr std::size_t hallEntries = 20;

// The 20 entries of a hall-of-fame file: its first 20 record lines, and empty entries
// after the last.
HallLines HallLinesOf(std::string_view file);
// The file of 20 entries, each line ended by carriage return and line feed.
std::string HallFileOf(const HallLines& lines);
// The entries of `after` beyond those of `before` (a line held twice counts twice);
// empty entries are left out.
HallLines EntriesAdded(const HallLines& before, const HallLines& after);
// Enters into `table` each line of `entries` that the table holds fewer times than
// `entries` does: below every entry of an equal or higher score, the last entry
// dropped; a line that would come after the last entry does not enter. Returns
// whether the table changed.
bool EnterMissing(HallLines& table, const HallLines& entries);

}  // namespace zentrik
