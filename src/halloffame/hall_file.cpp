#include "halloffame/hall_file.h"

#include <algorithm>
#include <limits>

#include "platform/file_places.h"
#include "platform/files.h"

namespace zentrik {
namespace {
// A score as the table holds it. A number beyond the range of a single-precision value
// (only a doctored file holds one) is taken as the largest the table can hold, so that
// every score of the table is written and read back exactly.
float ScoreFromField(double number) {
  constexpr double largest = std::numeric_limits<float>::max();
  return static_cast<float>(std::clamp(number, -largest, largest));
}
}  // namespace

void LoadHallOfFame(HallNames& hallNames, HallScores& hallScores) {
  const std::string hallFileName = HallFileName();
  hallNames.fill("");
  hallScores.fill(0);
  // Opening for append and closing at once creates the file, empty, when it is missing.
  OpenTextFile(hallFileName, ForAppend);
  CloseAllFiles();
  OpenTextFile(hallFileName, ForInput);
  for (int i = 1; i <= hallSize; ++i) {
    if (AtEndOfFile()) break;
    hallNames[i] = ReadTextField();
    hallScores[i] = ScoreFromField(ReadNumberField());
  }
  CloseAllFiles();
}

void SaveHallOfFame(const HallNames& hallNames, const HallScores& hallScores) {
  OpenTextFile(HallFileName(), ForOutput);
  for (int i = 1; i <= hallSize; ++i) WriteRecord(hallNames[i], hallScores[i]);
  CloseAllFiles();
}

}  // namespace zentrik
