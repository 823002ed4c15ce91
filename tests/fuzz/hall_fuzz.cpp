// Any bytes as the hall-of-fame file: the table loaded from it (its sound records) is
// saved, and loading the saved file gives the same table again, name for name and score
// for score, with no damage found in it. Runs in a scratch folder of its own (in memory
// where the system has one).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "halloffame/hall_file.h"
#include "platform/errors.h"
#include "platform/file_access.h"
#include "platform/files.h"

namespace {

std::filesystem::path scratchFolder;
int damageTold = 0;

void CountDamage(const std::string&) { ++damageTold; }

void RemoveScratchFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(scratchFolder, ignored);
}

bool EnterScratchFolder() {
  const std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                         ? "/dev/shm"
                                         : std::filesystem::temp_directory_path();
  std::string pattern = (base / "zentrik-fuzz-hall-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) std::abort();
  scratchFolder = pattern;
  std::filesystem::current_path(scratchFolder);
  std::atexit(RemoveScratchFolder);
  zentrik::SetFileProblemSink(CountDamage);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool inScratchFolder = EnterScratchFolder();
  (void)inScratchFolder;
  std::ofstream("Zentrik.his", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  zentrik::HallNames names;
  zentrik::HallScores scores;
  try {
    zentrik::LoadHallOfFame(names, scores);
  } catch (const zentrik::ServiceError&) {
    zentrik::CloseAllFiles();  // a name without its score: the game reports the file
    return 0;
  }
  zentrik::SaveHallOfFame(names, scores);
  zentrik::HallNames namesAgain;
  zentrik::HallScores scoresAgain;
  damageTold = 0;
  zentrik::LoadHallOfFame(namesAgain, scoresAgain);
  if (namesAgain != names || scoresAgain != scores || damageTold != 0) std::abort();
  return 0;
}
