#include "halloffame/hall_file.h"

#include "platform/files.h"

namespace zentrik {
namespace {
inline constexpr const char* hallFileName = "Zentrik.his";
}  // namespace

void LoadHallOfFame(HallNames& hallNames, HallScores& hallScores) {
  hallNames.fill("");
  hallScores.fill(0);
  // Opening for append and closing at once creates the file, empty, when it is missing.
  OpenTextFile(hallFileName, ForAppend);
  CloseAllFiles();
  OpenTextFile(hallFileName, ForInput);
  for (int i = 1; i <= hallSize; ++i) {
    if (AtEndOfFile()) break;
    hallNames[i] = ReadTextField();
    hallScores[i] = static_cast<float>(ReadNumberField());
  }
  CloseAllFiles();
}

void SaveHallOfFame(const HallNames& hallNames, const HallScores& hallScores) {
  OpenTextFile(hallFileName, ForOutput);
  for (int i = 1; i <= hallSize; ++i) WriteRecord(hallNames[i], hallScores[i]);
  CloseAllFiles();
}

}  // namespace zentrik
