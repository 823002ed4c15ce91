/*
 * Keeps one process-wide record of folders, replacement paths and the level set's name, and turns
 * file names into paths from it. The setters only store what they are given; the disk is touched
 * only when the player's folder is prepared, which has to happen before a file is created there.
 * Reading yields a list of candidates in order of preference, while writing yields a single path
 * and ignores replacements.
 */
#include "platform/file_places.h"

#include <sys/stat.h>

#include <cerrno>
#include <map>

#include "platform/file_access.h"
#include "platform/files.h"

namespace zentrik {
namespace {

struct FilePlaces {
  std::string programDirectory;
  std::string installedDataDirectory;
  std::string playerDirectory;
  // The transparent comparison lets InputPaths look up a string_view without building a string.
  std::map<std::string, std::string, std::less<>> replacedFiles;
  std::string levelSetName;
};

FilePlaces places;

// An empty directory would give "/name", a path at the root, so callers rule that out first.
std::string Joined(const std::string& directory, std::string_view name) {
  std::string path = directory;
  if (!path.ends_with('/')) path += '/';
  path += name;
  return path;
}

// Creates the folder and any missing folder above it, each with mode 0700.
int MakeDirectories(const std::string& path) {
  // stat follows links, so a link to an existing folder counts as the folder.
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
  // A link to a folder that is gone: mkdir would take it as the folder, made already.
  if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) return danglingFolderLink;
  // The search starts before a trailing slash: for "/a/b/" it starts at index 3 and finds the
  // slash at 2, so the parent is "/a". A slash at 0 means the parent is the root, which needs no
  // making.
  const std::size_t slash = path.find_last_of('/', path.size() > 1 ? path.size() - 2 : 0);
  if (slash != std::string::npos && slash > 0) {
    if (const int error = MakeDirectories(path.substr(0, slash)); error != 0) return error;
  }
  // EEXIST is accepted because another process may have made the folder since the stat above.
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return errno;
  return 0;
}

}  // namespace

void SetProgramDirectory(std::string directory) { places.programDirectory = std::move(directory); }

void SetInstalledDataDirectory(std::string directory) {
  places.installedDataDirectory = std::move(directory);
}

void SetPlayerDirectory(std::string directory) { places.playerDirectory = std::move(directory); }

void SetReplacedFile(std::string name, std::string path) {
  places.replacedFiles[std::move(name)] = std::move(path);
}

void SetLevelSetName(std::string name) { places.levelSetName = std::move(name); }

const std::string& LevelSetName() { return places.levelSetName; }

std::string HallFileName() {
  return places.levelSetName.empty() ? std::string("Zentrik.his") : places.levelSetName + ".his";
}

std::string LevelSetNameOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  // The last extension goes, but a name that is only an extension (".dat") stays.
  if (const std::size_t dot = name.rfind('.'); dot != std::string_view::npos && dot > 0) {
    name = name.substr(0, dot);
  }
  return name == "Zentrik" ? std::string() : std::string(name);
}

void SetLevelSetFile(std::string path) {
  // The name must be taken before the next statement moves the path away.
  places.levelSetName = LevelSetNameOf(path);
  places.replacedFiles["Zentrik.dat"] = std::move(path);
}

std::vector<std::string> InputPaths(std::string_view name) {
  // A replacement wins even over an absolute name, and has no fallback.
  if (const auto replaced = places.replacedFiles.find(name);
      replaced != places.replacedFiles.end()) {
    return {replaced->second};
  }
  if (name.starts_with('/')) return {std::string(name)};
  std::vector<std::string> paths;
  if (!places.playerDirectory.empty()) paths.push_back(Joined(places.playerDirectory, name));
  paths.emplace_back(name);
  for (const std::string* directory : {&places.programDirectory, &places.installedDataDirectory}) {
    if (!directory->empty()) paths.push_back(Joined(*directory, name));
  }
  return paths;
}

std::string WritingDirectory() {
  return places.playerDirectory.empty() ? std::string(".") : places.playerDirectory;
}

std::string WrittenPath(std::string_view name) {
  const std::string directory = WritingDirectory();
  // A replaced name is still written under its own name.
  return directory == "." || name.starts_with('/') ? std::string(name) : Joined(directory, name);
}

const std::string& PlayerDirectory() { return places.playerDirectory; }

int PreparePlayerDirectory() {
  return places.playerDirectory.empty() ? 0 : MakeDirectories(places.playerDirectory);
}

std::string PerUserDirectory(const char* xdgDataHome, const char* home) {
  // A relative value is passed over and the home folder tried instead.
  if (xdgDataHome != nullptr && xdgDataHome[0] == '/') return Joined(xdgDataHome, "zentrik");
  if (home != nullptr && home[0] == '/') return Joined(home, ".local/share/zentrik");
  return "";
}

// The level set's name is cleared too, so HallFileName gives Zentrik.his again.
void ResetFilePlaces() { places = FilePlaces(); }

}  // namespace zentrik
