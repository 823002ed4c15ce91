#include "host/web/played_set.h"

#include <emscripten.h>
#include <sys/stat.h>

#include <cstdint>
#include <fstream>
#include <iterator>

#include "host/web/level_sets.h"
#include "host/web/page_calls.h"
#include "platform/file_places.h"

namespace zentrik {
namespace {

// Where the page writes the sets it plays or edits.
constexpr const char* setFolder = "/sets";

void TellThePage(const SetCheck& check) {
  zentrik_levels_refused(static_cast<int>(check.fault), check.level, check.character);
}

}  // namespace

bool PlayLevelSet(const std::string& path, WebHost& host) {
  std::ifstream file(path, std::ios::binary);
  // The page wrote the file itself; read one byte past the largest set to see a larger one.
  std::string bytes;
  bytes.resize(largestLevelSet + 1);
  file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(file.gcount()));
  const SetCheck check = CheckLevelSet(bytes);
  if (check.fault != SetFault::None) {
    TellThePage(check);
    return false;
  }
  SetLevelSetFile(path);
  host.KeepHallOfFame(HallFileName(), "halls/" + SetContentKey(bytes) + ".his");
  return true;
}

void OpenSetForEditing(const std::string& path, WebHost& host) {
  mkdir(setFolder, 0755);
  host.KeepEditedSet(path, "sets/" + LevelSetNameOf(path));
}

}  // namespace zentrik

extern "C" {

// Checks a set the page was given (a file loaded or dropped): the fault (a SetFault, 0
// for none); `details` receives the number of records or the level at fault, and the
// character at fault.
EMSCRIPTEN_KEEPALIVE int zentrik_check_set(const std::uint8_t* bytes, int length, int* details) {
  using namespace zentrik;
  const SetCheck check = CheckLevelSet(
      std::string_view(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length)));
  details[0] = check.fault == SetFault::None ? check.records : check.level;
  details[1] = check.character;
  return static_cast<int>(check.fault);
}
}
