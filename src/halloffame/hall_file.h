#pragma once
// The hall of fame's file Zentrik.his: 20 record lines of a quoted name and a score.
#include <array>
#include <string>

namespace zentrik {

inline constexpr int hallSize = 20;
using HallNames = std::array<std::string, hallSize + 1>;
using HallScores = std::array<float, hallSize + 1>;

void LoadHallOfFame(HallNames& hallNames, HallScores& hallScores);
void SaveHallOfFame(const HallNames& hallNames, const HallScores& hallScores);

}  // namespace zentrik
