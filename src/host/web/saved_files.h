#pragma once
// The hall of fame kept in the browser's storage. At start the kept copy is put into
// the page's folder, where the game reads it; whenever the game has replaced the file
// (it writes a new file and renames it over the old one, so the file is always whole),
// the new bytes go into the storage in one step, so that a reload keeps the old table
// or the new one, never a part of either.
#include <cstdint>
#include <string>

namespace zentrik {

class SavedFiles {
 public:
  // The kept file, as named in the game's folder (the current directory); the storage
  // keeps it under the same name unless told another.
  explicit SavedFiles(std::string name) : name_(name), storageName_(std::move(name)) {}
  // The file `name` kept under `storageName` in the browser's storage (a level set's own
  // hall of fame; a set under edit).
  SavedFiles(std::string name, std::string storageName)
      : name_(std::move(name)), storageName_(std::move(storageName)) {}
  // Puts the kept copy, if any, into the current directory.
  void Restore();
  // Saves the file when it changed since it was restored or last saved.
  void KeepChanges();

 private:
  struct Version {
    bool exists = false;
    std::uint64_t inode = 0;
    std::int64_t modifiedNs = 0;
    std::int64_t size = 0;
    bool operator==(const Version&) const = default;
  };
  Version CurrentVersion() const;

  std::string name_;
  std::string storageName_;
  Version saved_;
};

}  // namespace zentrik
