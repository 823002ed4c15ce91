// The file channel's dealings with the disk. Nothing here blocks on a pipe or reads
// without end: a named pipe, a device or anything else that is not a regular file is
// refused as soon as it is opened, and a file is read only up to a generous limit.
#include "platform/file_access.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <ctime>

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
  target = path;
  for (int followed = 0;; ++followed) {
    struct stat info {};
    if (::lstat(target.c_str(), &info) != 0) return errno == ENOENT ? 0 : errno;
    if (!S_ISLNK(info.st_mode)) return 0;
    if (followed == maxFollowedLinks) return ELOOP;
    std::string next(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1, '\0');
    const ssize_t length = ::readlink(target.c_str(), next.data(), next.size());
    if (length < 0) return errno;
    if (static_cast<std::size_t>(length) >= next.size()) return ENAMETOOLONG;  // it changed
    next.resize(static_cast<std::size_t>(length));
    if (next.starts_with('/')) {
      target = next;
    } else {
      target = FolderOf(target);
      target += next;
    }
  }
}

std::string TemporaryPatternOf(const std::string& target) {
  return target + std::string(temporaryMarker) + "XXXXXX";
}

bool IsTemporaryOf(const std::string& fileName, const std::string& targetName) {
  constexpr std::size_t suffixLength = 6;  // mkstemp's XXXXXX
  const std::size_t prefixLength = targetName.size() + temporaryMarker.size();
  if (fileName.size() != prefixLength + suffixLength) return false;
  if (!fileName.starts_with(targetName) ||
      std::string_view(fileName).substr(targetName.size(), temporaryMarker.size()) !=
          temporaryMarker) {
    return false;
  }
  for (std::size_t i = prefixLength; i < fileName.size(); ++i) {
    const char c = fileName[i];
    const bool letterOrDigit =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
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

namespace {

void (*problemSink)(const std::string& line) = nullptr;

std::string_view KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a pipe";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "not a file";
}

// The refusal of a file that is there but not a regular one, or a plain lack of rights.
std::string RefusalReason(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    return "not a regular file (" + std::string(KindOf(info.st_mode)) + ")";
  }
  return "permission denied";
}

}  // namespace

std::string FileErrorReason(int error, const std::string& path) {
  switch (error) {
    case ENOENT: return "no such file";
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return "disk full";
    case EIO: return "input/output error";
    case EPERM:
    case EACCES: return RefusalReason(path);
    case EROFS: return "read-only file system";
    case ELOOP: return "more than 40 links in a row";
    case fileTooLong: return "larger than 1 MiB";
    case ENOTDIR: return "not a folder";
    case danglingFolderLink: return "a link to a missing folder";
    default: return std::strerror(error);
  }
}

void TellFileProblem(const std::string& path, std::string_view what) {
  const std::string line = "zentrik: " + path + ": " + std::string(what);
  if (problemSink != nullptr) {
    problemSink(line);
  } else {
    std::fprintf(stderr, "%s\n", line.c_str());
  }
}

void SetFileProblemSink(void (*sink)(const std::string& line)) { problemSink = sink; }

namespace {

// "PATH.damaged-20261225-081500", with "-2", "-3" ... after it when that name is taken.
int CreateAsideFile(const std::string& path, std::string& aside) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  char date[32];
  std::strftime(date, sizeof date, "%Y%m%d-%H%M%S", &local);
  const std::string base = path + ".damaged-" + date;
  for (int attempt = 1; attempt < 100; ++attempt) {
    aside = attempt == 1 ? base : base + "-" + std::to_string(attempt);
    const int descriptor = ::open(aside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (descriptor >= 0 || errno != EEXIST) return descriptor;
  }
  return -1;
}

}  // namespace

std::string CopyFileAside(const std::string& path) {
  std::string target;
  std::string bytes;
  if (FollowLinks(path, target) != 0 || ReadRegularFile(target, bytes) != 0) return "";
  std::string aside;
  const int descriptor = CreateAsideFile(target, aside);
  if (descriptor < 0) return "";
  std::string_view rest = bytes;
  bool written = true;
  while (!rest.empty() && written) {
    const ssize_t count = ::write(descriptor, rest.data(), rest.size());
    written = count > 0 || (count < 0 && errno == EINTR);
    if (count > 0) rest.remove_prefix(static_cast<std::size_t>(count));
  }
  written = written && ::fsync(descriptor) == 0;
  ::close(descriptor);
  if (!written) ::unlink(aside.c_str());  // a cut copy is no copy
  return written ? aside : "";
}

}  // namespace zentrik
