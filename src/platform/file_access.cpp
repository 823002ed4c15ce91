// The file channel's dealings with the disk. Nothing here blocks on a pipe or reads
// without end: a named pipe, a device or anything else that is not a regular file is
// refused as soon as it is opened, and a file is read only up to a generous limit.
#include "platform/file_access.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>

namespace zentrik {

int OpenRegularFile(const std::string& path, int flags, mode_t mode) {
  // O_NONBLOCK: a pipe with nobody at its other end must not hold the program in open().
  const int descriptor = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, mode);
  if (descriptor < 0) return -errno;
  struct stat info {};
  if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(descriptor);
    return -notARegularFile;
  }
  // A regular file never blocks; the flag is dropped so that writes behave as usual.
  ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
  return descriptor;
}

int ReadRegularFile(const std::string& path, std::string& bytes) {
  const int descriptor = OpenRegularFile(path, O_RDONLY);
  if (descriptor < 0) return -descriptor;
  std::array<char, 4096> buffer;
  int error = 0;
  // A file that grows while it is read is caught by the limit as well.
  while (error == 0) {
    const ssize_t got = ::read(descriptor, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) error = errno;
    if (got <= 0) break;
    bytes.append(buffer.data(), static_cast<std::size_t>(got));
    if (bytes.size() > maxTextFileBytes) error = fileTooLong;
  }
  ::close(descriptor);
  if (error != 0) bytes.clear();
  return error;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

int FollowLinks(const std::string& path, std::string& target) {
  constexpr int maxLinks = 40;  // as the system itself follows them
  target = path;
  for (int link = 0; link < maxLinks; ++link) {
    struct stat info {};
    if (::lstat(target.c_str(), &info) != 0) return errno == ENOENT ? 0 : errno;
    if (!S_ISLNK(info.st_mode)) return 0;
    std::string next(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1, '\0');
    const ssize_t length = ::readlink(target.c_str(), next.data(), next.size());
    if (length < 0) return errno;
    if (static_cast<std::size_t>(length) >= next.size()) return ENAMETOOLONG;  // it changed
    next.resize(static_cast<std::size_t>(length));
    target = next.starts_with('/') ? next : FolderOf(target) + next;
  }
  return ELOOP;
}

std::string TemporaryPatternOf(const std::string& target) {
  return target + std::string(temporaryMarker) + "XXXXXX";
}

bool IsTemporaryOf(const std::string& fileName, const std::string& targetName) {
  constexpr std::size_t suffixLength = 6;  // mkstemp's XXXXXX
  const std::size_t prefixLength = targetName.size() + temporaryMarker.size();
  if (fileName.size() != prefixLength + suffixLength) return false;
  if (!fileName.starts_with(targetName) ||
      std::string_view(fileName).substr(targetName.size(), temporaryMarker.size()) != temporaryMarker) {
    return false;
  }
  for (std::size_t i = prefixLength; i < fileName.size(); ++i) {
    const char c = fileName[i];
    const bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!letterOrDigit) return false;
  }
  return true;
}

namespace {
bool ChangedBefore(const struct stat& info, const timespec& moment) {
  return info.st_mtim.tv_sec < moment.tv_sec ||
         (info.st_mtim.tv_sec == moment.tv_sec && info.st_mtim.tv_nsec < moment.tv_nsec);
}
}  // namespace

// A temporary changed since this run began may be another running game's file on its way
// to its target, so only older ones go; links and folders of the same name stay.
void RemoveStaleTemporaries(const std::string& target, const timespec& runStart) {
  const std::string folder = FolderOf(target);
  const std::string targetName = target.substr(folder.size());
  DIR* directory = ::opendir(folder.empty() ? "." : folder.c_str());
  if (directory == nullptr) return;
  const int folderDescriptor = ::dirfd(directory);
  while (const dirent* entry = ::readdir(directory)) {
    const std::string name = entry->d_name;
    if (!IsTemporaryOf(name, targetName)) continue;
    struct stat info {};
    if (::fstatat(folderDescriptor, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISREG(info.st_mode) && ChangedBefore(info, runStart)) {
      ::unlinkat(folderDescriptor, name.c_str(), 0);  // a folder we may not write keeps it
    }
  }
  ::closedir(directory);
}

}  // namespace zentrik
