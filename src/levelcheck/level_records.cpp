// The level check's names of a launch's end, and the records it reads and writes: from
// the grids of the level sheet, and all of a level file's.
#include <string>
#include <string_view>
#include <vector>

#include "levelcheck/level_check.h"
#include "levels/level_set.h"
#include "platform/files.h"

namespace zentrik {

const char* LaunchEndName(LaunchEnd end) {
  switch (end) {
    case LaunchEnd::Cleared: return "cleared";
    case LaunchEnd::Orbit: return "orbit";
    case LaunchEnd::Shuttle: return "shuttle";
    case LaunchEnd::OutOfCycles: return "out of cycles";
  }
  return "?";
}

std::string RecordFromGrid(const std::vector<std::string>& rows) {
  static constexpr std::string_view kinds = ".SPHG";
  std::string record;
  for (const std::string& row : rows) {
    for (std::size_t j = 0; j + 1 < row.size(); j += 2) {
      const std::size_t left = kinds.find(row[j]);
      const std::size_t right = kinds.find(row[j + 1]);
      record += levelCharTable[5 * (left == std::string_view::npos ? 0 : left) +
                               (right == std::string_view::npos ? 0 : right)];
    }
  }
  return record;
}

std::vector<std::string> ReadLevelRecords(const std::string& fileName) {
  std::vector<std::string> records;
  OpenTextFile(fileName, ForInput);
  while (!AtEndOfFile()) records.push_back(ReadTextField());
  CloseAllFiles();
  return records;
}

}  // namespace zentrik
