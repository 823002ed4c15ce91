// The text file channel, file number 1. A file opened ForOutput is written beside its
// target (the file a link leads to) and renamed over it when closed, flushed and synced
// first, so that a failed or interrupted write never leaves a truncated file: the old one
// stays as it was. Only regular files are read or replaced (file_access.h).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <ctime>
#include <string>

#include "platform/errors.h"
#include "platform/fields.h"
#include "platform/file_access.h"
#include "platform/file_lock.h"
#include "platform/file_places.h"
#include "platform/files.h"
#include "platform/machine.h"

namespace zentrik {
namespace {

enum class Channel { Closed, Input, Output, Append };

struct FileChannel {
  Channel state = Channel::Closed;
  FieldReader reader{std::string_view()};
  int descriptor = -1;
  std::string targetPath;   // ForOutput: the file the written one replaces at close
  std::string writtenPath;  // empty once renamed, or when rewriting in place
  bool inPlace = false;     // ForOutput in a folder that forbids new files
  std::string pending;      // ForOutput in place: the records, written at close
};

FileChannel channel;
std::string lastInputPath;  // the file the last ForInput read
// When the machine was installed: temporaries older than that are left from a past run.
timespec runStart{};
constexpr int staleMarginSeconds = 2;
long writeFailureAfterBytes = -1;
int writeFailureError = 0;

std::string_view ErrorNameOf(int error) {
  switch (error) {
    case ENOENT: return "File not found";
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return "Disk full";
    case EIO: return "Device I/O error";
    default:  // a refused file as well: not a regular one, or too long
      return "Path/File access error";
  }
}

// The error report of a failed call on `path`, which names the file and the reason.
[[noreturn]] void RaiseFor(int error, const std::string& path, std::string_view service,
                           std::source_location where) {
  RaiseServiceError(ErrorNameOf(error), service, where, path + ": " + FileErrorReason(error, path));
}

void DiscardChannel() {
  if (channel.descriptor >= 0) ::close(channel.descriptor);
  if (channel.state == Channel::Output && !channel.writtenPath.empty()) {
    ::unlink(channel.writtenPath.c_str());
  }
  channel = FileChannel();
}

// Writes all bytes, or gives the errno of the failure. `newRoom`: the bytes take room on
// the disk (not so when they go over bytes the file holds already).
int WriteAll(int descriptor, std::string_view bytes, bool newRoom = true) {
  while (!bytes.empty()) {
    std::size_t chunk = bytes.size();
    if (writeFailureAfterBytes >= 0 && newRoom) {
      if (writeFailureAfterBytes == 0) return writeFailureError;
      if (chunk > static_cast<std::size_t>(writeFailureAfterBytes)) chunk = writeFailureAfterBytes;
    }
    const ssize_t written = ::write(descriptor, bytes.data(), chunk);
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (writeFailureAfterBytes >= 0 && newRoom) writeFailureAfterBytes -= written;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

// The first of the file's places that holds it is read; a place where it is missing
// passes on to the next, any other failure stops the search.
void OpenForInput(const std::string& name, std::source_location where) {
  std::string bytes;
  int error = ENOENT;
  std::string tried = name;
  for (const std::string& path : InputPaths(name)) {
    bytes.clear();
    error = ReadRegularFile(path, bytes);
    if (error == 0 || error != ENOENT) tried = path;
    if (error != ENOENT) break;
  }
  if (error != 0) RaiseFor(error, tried, "OpenTextFile", where);
  lastInputPath = tried;
  channel.state = Channel::Input;
  channel.reader = FieldReader(bytes);
}

// A written file's path in the player's folder, which is made when missing.
std::string OutputPath(const std::string& name, std::source_location where) {
  if (const int error = PreparePlayerDirectory(); error != 0) {
    RaiseFor(error, PlayerDirectory(), "OpenTextFile", where);
  }
  return WrittenPath(name);
}

// The folder's refusal of a new file, as the player is told it.
[[noreturn]] void RaiseFolderRefusal(int error, const std::string& target, bool exists,
                                     std::source_location where) {
  const bool locked = error == EACCES || error == EPERM || error == EROFS;
  std::string folder = FolderOf(target);
  if (folder.empty()) folder = "./";
  std::string detail = folder + ": " + FileErrorReason(error, folder);
  if (locked && error != EROFS) {
    detail = exists ? target + ": neither the file nor its folder is writable"
                    : folder + ": folder not writable";
  }
  RaiseServiceError(ErrorNameOf(error), "OpenTextFile", where, detail);
}

// A link is followed, so that its target is replaced beside the target and the link stays.
// When the folder forbids a new file but the target itself may be written, the target is
// rewritten in place at close instead (see RewriteInPlace).
void OpenForOutput(const std::string& file, std::source_location where) {
  const std::string name = OutputPath(file, where);
  std::string target;
  if (const int error = FollowLinks(name, target); error != 0)
    RaiseFor(error, name, "OpenTextFile", where);
  struct stat info {};
  const bool exists = ::stat(target.c_str(), &info) == 0;
  if (exists && !S_ISREG(info.st_mode)) RaiseFor(notARegularFile, target, "OpenTextFile", where);
  RemoveStaleTemporaries(target, runStart);
  std::string written = TemporaryPatternOf(target);
  int descriptor = ::mkostemp(written.data(), O_CLOEXEC);
  const int error = errno;
  const bool folderLocked = error == EACCES || error == EPERM || error == EROFS;
  const bool inPlace = descriptor < 0 && exists && folderLocked;
  if (inPlace) descriptor = OpenRegularFile(target, O_WRONLY);
  if (descriptor < 0) RaiseFolderRefusal(error, target, exists, where);
  // A new file gets the usual permissions; a replaced one keeps its own.
  if (!inPlace && ::fchmod(descriptor, exists ? (info.st_mode & 07777) : 0644) != 0) {
    TellFileProblem(target, "its permissions could not be kept: " + FileErrorReason(errno, target));
  }
  channel.inPlace = inPlace;
  channel.state = Channel::Output;
  channel.descriptor = descriptor;
  channel.targetPath = target;
  channel.writtenPath = inPlace ? std::string() : written;
}

void OpenForAppend(const std::string& file, std::source_location where) {
  const std::string name = OutputPath(file, where);
  const int descriptor = OpenRegularFile(name, O_WRONLY | O_APPEND | O_CREAT);
  if (descriptor < 0) RaiseFor(-descriptor, name, "OpenTextFile", where);
  channel.state = Channel::Append;
  channel.descriptor = descriptor;
  channel.targetPath = name;
}

// Makes the rename itself lasting. A failure here loses nothing already written, but the
// new file might not outlast a power cut: the player is told.
void SyncDirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string directory = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const int descriptor = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const int error = descriptor < 0 || ::fsync(descriptor) != 0 ? errno : 0;
  if (descriptor >= 0) ::close(descriptor);
  if (error != 0 && error != EINVAL) {  // EINVAL: a folder that cannot be synced at all
    TellFileProblem(directory,
                    "the folder could not be synced: " + FileErrorReason(error, directory));
  }
}

// The written file replaces its target only once all of it is safely on the disk.
int ReplaceTarget() {
  if (::fsync(channel.descriptor) != 0) return errno;
  const int descriptor = channel.descriptor;
  channel.descriptor = -1;
  if (::close(descriptor) != 0) return errno;
  if (::rename(channel.writtenPath.c_str(), channel.targetPath.c_str()) != 0) return errno;
  channel.writtenPath.clear();
  SyncDirectoryOf(channel.targetPath);
  return 0;
}

// A file rewritten in place grows only into room it has first taken: a full disk is met
// while the old bytes are all there, and the growth is given back. `newLength` > the
// file's length `oldLength`.
int ReserveLength(int descriptor, off_t oldLength, off_t newLength) {
  const off_t growth = newLength - oldLength;
  int error = 0;
  if (writeFailureAfterBytes >= 0) {  // a disk made full for a test
    if (growth > writeFailureAfterBytes) error = writeFailureError;
    if (error == 0) writeFailureAfterBytes -= growth;
  }
  if (error == 0) {
    do {
      error = ::posix_fallocate(descriptor, oldLength, growth);
    } while (error == EINTR);
  }
  if (error == 0 && ::fsync(descriptor) != 0) error = errno;
  if (error != 0 && ::ftruncate(descriptor, oldLength) != 0) {
    // Cutting a file never needs room; should it fail all the same, the end holds zero
    // bytes, which a reader skips.
  }
  return error;
}

// Rewriting the file in place is the lesser evil when its folder allows no new file
// beside it: the only other way is to lose the player's score at every save. The new
// length is reserved first, so that a full disk stops the save before any old byte is
// touched; the new bytes then go over the old ones from the start, into room the file
// holds, and the file is cut to their length. Only a crash or a failing disk in the middle
// of that one short write can still leave new lines followed by the end of the old ones,
// where a file written beside its target and renamed would have stayed whole; the hall
// of fame's reader then keeps every record before the damage.
int RewriteInPlace() {
  struct stat info {};
  if (::fstat(channel.descriptor, &info) != 0) return errno;
  const auto newLength = static_cast<off_t>(channel.pending.size());
  if (newLength > info.st_size) {
    if (const int error = ReserveLength(channel.descriptor, info.st_size, newLength); error != 0) {
      return error;
    }
  }
  if (::lseek(channel.descriptor, 0, SEEK_SET) < 0) return errno;
  if (const int error = WriteAll(channel.descriptor, channel.pending, false); error != 0)
    return error;
  if (::ftruncate(channel.descriptor, newLength) != 0) return errno;
  if (::fsync(channel.descriptor) != 0) return errno;
  return 0;
}

FieldReader& InputReader(std::string_view service, std::source_location where) {
  if (channel.state == Channel::Closed) RaiseServiceError("Bad file number", service, where);
  if (channel.state != Channel::Input) RaiseServiceError("Bad file mode", service, where);
  return channel.reader;
}

}  // namespace

void OpenTextFile(std::string_view name, FileMode mode, std::source_location where) {
  if (channel.state != Channel::Closed)
    RaiseServiceError("File already open", "OpenTextFile", where);
  const std::string path(name);
  switch (mode) {
    case ForInput: OpenForInput(path, where); break;
    case ForOutput: OpenForOutput(path, where); break;
    case ForAppend: OpenForAppend(path, where); break;
  }
}

void CloseAllFiles(std::source_location where) {
  int error = 0;
  const std::string path = channel.targetPath;
  if (channel.state == Channel::Output) {
    error = channel.inPlace ? RewriteInPlace() : ReplaceTarget();
  } else if (channel.state == Channel::Append) {
    const int descriptor = channel.descriptor;
    channel.descriptor = -1;
    if (::close(descriptor) != 0) error = errno;
  }
  DiscardChannel();
  if (error != 0) RaiseFor(error, path, "CloseAllFiles", where);
}

bool AtEndOfFile(std::source_location where) { return InputReader("AtEndOfFile", where).AtEnd(); }

std::string ReadTextField(std::source_location where) {
  std::string text;
  if (!InputReader("ReadTextField", where).ReadText(text)) {
    RaiseServiceError("Input past end of file", "ReadTextField", where);
  }
  return text;
}

double ReadNumberField(std::source_location where) {
  double number = 0;
  if (!InputReader("ReadNumberField", where).ReadNumber(number)) {
    RaiseServiceError("Input past end of file", "ReadNumberField", where);
  }
  return number;
}

FieldReader::Record ReadRecordFields(std::string& text, double& number,
                                     std::source_location where) {
  FieldReader& reader = InputReader("ReadRecordFields", where);
  if (reader.AtEnd()) RaiseServiceError("Input past end of file", "ReadRecordFields", where);
  return reader.ReadRecord(text, number);
}

int InputLineNumber(std::source_location where) {
  return InputReader("InputLineNumber", where).LineNumber();
}

const std::string& LastInputPath() { return lastInputPath; }

bool TextFileExists(std::string_view name) {
  struct stat info {};
  return ::stat(WrittenPath(name).c_str(), &info) == 0;
}

void WriteRecord(std::string_view text, double number, std::source_location where) {
  if (channel.state == Channel::Closed) RaiseServiceError("Bad file number", "WriteRecord", where);
  if (channel.state == Channel::Input) RaiseServiceError("Bad file mode", "WriteRecord", where);
  if (!std::isfinite(number)) {
    DiscardChannel();  // the file stays as it was
    RaiseServiceError("Illegal function call", "WriteRecord", where);
  }
  const std::string line = RecordLine(text, number);
  if (channel.inPlace) {
    channel.pending += line;  // written over the old file at close
    return;
  }
  if (const int error = WriteAll(channel.descriptor, line); error != 0) {
    const std::string path = channel.targetPath;
    DiscardChannel();
    RaiseFor(error, path, "WriteRecord", where);
  }
}

void InjectWriteFailure(long bytes, int error) {
  writeFailureAfterBytes = bytes;
  writeFailureError = error;
}

void ResetFiles() {
  DiscardChannel();
  // File times come from a coarser clock than this one (a tick, on some file systems
  // two seconds) and may read a little before a moment taken just earlier: the margin
  // keeps a temporary made at the very start of this run, or by a game started together
  // with it, from counting as left over.
  ::clock_gettime(CLOCK_REALTIME, &runStart);
  runStart.tv_sec -= staleMarginSeconds;
  ResetFilePlaces();
  lastInputPath.clear();
  SetLockPatience(defaultLockPatience);
  writeFailureAfterBytes = -1;
  writeFailureError = 0;
}

}  // namespace zentrik
