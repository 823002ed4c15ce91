#pragma once
// A file of the game kept in the browser's storage. At start the kept copy is put into
// the page's folder, where the game reads it. Whenever the game has replaced the file
// (it writes a new file and renames it over the old one, so the file is always whole),
// the new bytes go into the storage in one step, so that a reload keeps the old file or
// the new one, never a part of either.
// A hall of fame is shared by every page of the game open at once: whenever the game
// has replaced it, and whenever another page has changed the kept copy, the entries this
// page's games added are entered into the table as it is kept now (see hall_merge.h),
// and the result goes into the storage and into the page's folder, so that the game
// shows the table as kept.
#include <cstdint>
#include <string>

#include "host/web/hall_merge.h"

namespace zentrik {

class SavedFiles {
 public:
  enum class Kind { HallOfFame, Plain };
  // The kept file, as named in the game's folder (the current directory); the storage
  // keeps it under the same name unless told another.
  explicit SavedFiles(std::string name) : name_(name), storageName_(std::move(name)) {}
  // The file `name` kept under `storageName` in the browser's storage (a level set's own
  // hall of fame; a set under edit, a Plain file).
  SavedFiles(std::string name, std::string storageName, Kind kind = Kind::HallOfFame)
      : name_(std::move(name)), storageName_(std::move(storageName)), kind_(kind) {}
  // Puts the kept copy, if any, into the current directory.
  void Restore();
  // Keeps the file when it changed since it was restored or last kept.
  void KeepChanges();
  // The kept copy may have changed: a hall of fame meets it now.
  void KeptCopyChanged();

 private:
  struct Version {
    bool exists = false;
    std::uint64_t inode = 0;
    std::int64_t modifiedNs = 0;
    std::int64_t size = 0;
    bool operator==(const Version&) const = default;
  };
  Version CurrentVersion() const;
  bool ReadFile(std::string& bytes) const;
  void WriteFile(const std::string& bytes) const;
  bool LoadKept(std::string& bytes) const;
  void Save(const std::string& bytes) const;
  void MeetKeptTable();

  std::string name_;
  std::string storageName_;
  Kind kind_ = Kind::HallOfFame;
  bool restored_ = false;
  Version met_;           // the file's version when it was last restored or kept
  std::string metBytes_;  // a hall of fame: the table file and kept copy agreed on then
  HallLines ownEntries_;  // a hall of fame: every entry this page's games have added
};

}  // namespace zentrik
