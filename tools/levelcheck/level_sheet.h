#pragma once
// Pictures of the levels as the play screen shows them, one PNG per level, and a contact
// sheet of all of them in one PNG.
#include <string>
#include <vector>

#include "levelcheck/level_check.h"

namespace zentrik {

// pngDir: one level_NN.png per record (skipped when empty). sheetPath: the contact sheet
// (skipped when empty). Returns false when a file cannot be written.
bool WriteLevelPictures(LevelChecker& checker, const std::vector<std::string>& records,
                        const std::vector<std::string>& titles, const std::string& pngDir,
                        const std::string& sheetPath);

}  // namespace zentrik
