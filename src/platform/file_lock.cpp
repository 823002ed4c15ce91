// The folder lock: flock on the folder itself, which needs no file of its own (a folder
// the player may not write can still be locked) and is given back by the system when
// the program ends, however it ends.
#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <thread>

#include "platform/file_access.h"
#include "platform/file_places.h"

namespace zentrik {
namespace {

std::chrono::milliseconds lockPatience = defaultLockPatience;
constexpr std::chrono::milliseconds lockRetryPause{2};

// The folder the written file `name` lands in: its link's target's folder, if a link.
std::string LockedFolderOf(std::string_view name) {
  const std::string path = WrittenPath(name);
  std::string target;
  if (FollowLinks(path, target) != 0) target = path;
  const std::string folder = FolderOf(target);
  return folder.empty() ? "./" : folder;
}

// Tries for the lock until it is had or the patience runs out: 0, or the errno.
int TakeLock(int descriptor) {
  const auto giveUp = std::chrono::steady_clock::now() + lockPatience;
  while (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) return errno;
    if (std::chrono::steady_clock::now() >= giveUp) return EWOULDBLOCK;
    std::this_thread::sleep_for(lockRetryPause);
  }
  return 0;
}

}  // namespace

FolderLock::FolderLock(std::string_view name) {
  if (PreparePlayerDirectory() != 0) return;  // the save that follows tells why
  const std::string folder = LockedFolderOf(name);
  descriptor_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor_ < 0) return;  // the save that follows tells why, if it fails too
  const int error = TakeLock(descriptor_);
  if (error == 0) return;
  ::close(descriptor_);
  descriptor_ = -1;
  if (error == EWOULDBLOCK) {
    TellFileProblem(folder, "locked by another game (waited " +
                                std::to_string(lockPatience.count()) +
                                " ms); saving without the lock");
  } else {
    TellFileProblem(folder, "the folder cannot be locked (" + FileErrorReason(error, folder) +
                                "); saving without the lock");
  }
}

FolderLock::~FolderLock() {
  if (descriptor_ >= 0) ::close(descriptor_);  // closing gives the lock back
}

void SetLockPatience(std::chrono::milliseconds patience) { lockPatience = patience; }

}  // namespace zentrik
