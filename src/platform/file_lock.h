#pragma once
// The lock that lets games saving into one folder take turns: a read-change-write of a
// file (the hall of fame's update) is made while holding it, so that each game re-reads
// what the one before it saved, and no entry is lost.
#include <chrono>
#include <string_view>

namespace zentrik {

// How long a game waits for the lock before going on without it (told on standard
// error): a stale lock on a network folder must not hold the game up for ever.
inline constexpr std::chrono::milliseconds defaultLockPatience{5000};

// Holds an advisory lock (flock) on the folder that the file `name` is written into, as
// the file channel writes it (a link is followed to its target's folder), from the
// constructor to the destructor. The folder is made when missing; one that cannot be
// opened or locked is told, and the work goes on without the lock: every save still
// replaces the file whole, only the other game's entries may then be missed.
class FolderLock {
 public:
  explicit FolderLock(std::string_view name);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  bool Held() const { return descriptor_ >= 0; }

 private:
  int descriptor_ = -1;
};

// For tests: how long a FolderLock waits (defaultLockPatience again when a machine is
// installed).
void SetLockPatience(std::chrono::milliseconds patience);

}  // namespace zentrik
