/*
 * Turns the command line's options into the file places that the platform layer keeps, and answers
 * questions about single paths. SetUpProgramFiles finds the executable's folder through /proc and
 * hands the places over; ScreenshotDirectory reads them back, so the set-up has to run before it.
 * Failures come back as an empty string or false rather than as exceptions.
 */
#include "host/program/program_files.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/file_places.h"
#include "platform/files.h"

namespace zentrik {
namespace {

std::string ExecutableDirectory() {
  std::error_code error;
  // With the error code this does not throw: without a readable /proc the result is empty, and the
  // installed data folder is then left unset.
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : executable.parent_path().string();
}

// $HOME, or the account's home folder when it is not set.
const char* HomeDirectory() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') return home;
  const passwd* account = ::getpwuid(::getuid());
  return account != nullptr ? account->pw_dir : nullptr;
}

}  // namespace

void SetUpProgramFiles(const ProgramOptions& options) {
  const std::string programDirectory = ExecutableDirectory();
  SetProgramDirectory(programDirectory);
  // An empty folder would turn the data path into one that starts at the root.
  if (!programDirectory.empty()) {
    SetInstalledDataDirectory(programDirectory + "/" + ZENTRIK_DATA_FROM_BIN);
  }
  if (options.userFiles) {
    SetPlayerDirectory(PerUserDirectory(std::getenv("XDG_DATA_HOME"), HomeDirectory()));
  }
  if (!options.levelFile.empty()) SetLevelSetFile(options.levelFile);
}

std::string ScreenshotDirectory() {
  PreparePlayerDirectory();  // a folder that cannot be made fails the screenshot's write
  return WritingDirectory();
}

std::string NewLevelSetPath(std::string& why) {
  const std::string directory = PerUserDirectory(std::getenv("XDG_DATA_HOME"), HomeDirectory());
  if (directory.empty()) {
    why = "no per-user folder (HOME is not set)";
    return "";
  }
  std::error_code error;
  std::filesystem::create_directories(directory, error);
  if (error) {
    why = directory + ": " + error.message();
    return "";
  }
  // With levels.dat and levels2.dat present, n reaches 3 and levels3.dat is returned. Nothing is
  // created here, so the name is free only at this moment.
  for (int n = 1;; ++n) {
    std::string path =
        directory + "/levels" + (n == 1 ? std::string() : std::to_string(n)) + ".dat";
    if (!std::filesystem::exists(path, error)) return path;
  }
}

bool LevelFileReadable(const std::string& path, std::string& why) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    // A missing file may or may not set `error`, depending on the library. The second look keeps
    // it from being called "not a file", which is meant for folders and the like.
    why = error ? error.message() : "not a file";
    if (!error && !std::filesystem::exists(path, error)) why = std::strerror(ENOENT);
    return false;
  }
  if (!std::ifstream(path, std::ios::binary)) {
    why = std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace zentrik
