#pragma once
// The hall of fame's file Zentrik.his: 20 record lines of a quoted name and a score.
#include <array>
#include <cstddef>
#include <string>

namespace zentrik {

inline constexpr int hallSize = 20;
using HallNames = std::array<std::string, hallSize + 1>;
using HallScores = std::array<float, hallSize + 1>;

// The longest name the table takes from its file (the name entry gives ten characters):
// twenty of them keep a saved table far below the 1 MiB the file channel reads.
inline constexpr std::size_t longestHallName = 8192;

// Reads the table. A damaged record (a torn line, a line of garbage, a byte 0) costs only
// itself: every sound record is kept, and the damage is told on standard error once.
void LoadHallOfFame(HallNames& hallNames, HallScores& hallScores);
// The same, before a save that replaces the file: a damaged file is first copied aside,
// as Zentrik.his.damaged-DATE beside it, and never deleted.
void LoadHallOfFameForUpdate(HallNames& hallNames, HallScores& hallScores);
void SaveHallOfFame(const HallNames& hallNames, const HallScores& hallScores);

}  // namespace zentrik
