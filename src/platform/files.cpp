// The text file channel, file number 1. A file opened ForOutput is written beside its
// target and renamed over it when closed, flushed and synced first, so that a failed or
// interrupted write never leaves a truncated file: the old one stays as it was.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/errors.h"
#include "platform/fields.h"
#include "platform/files.h"
#include "platform/machine.h"
#include "platform/text.h"

namespace zentrik {
namespace {

enum class Channel { Closed, Input, Output, Append };

struct FileChannel {
  Channel state = Channel::Closed;
  FieldReader reader{std::string_view()};
  int descriptor = -1;
  std::string targetPath;  // ForOutput: the file the written one replaces at close
  std::string writtenPath;
};

FileChannel channel;
std::string programDirectory;
long writeFailureAfterBytes = -1;
int writeFailureError = 0;

std::string_view ErrorNameOf(int error) {
  switch (error) {
    case ENOENT:
      return "File not found";
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return "Disk full";
    case EIO:
      return "Device I/O error";
    default:
      return "Path/File access error";
  }
}

[[noreturn]] void RaiseFor(int error, std::string_view service, std::source_location where) {
  RaiseServiceError(ErrorNameOf(error), service, where);
}

void DiscardChannel() {
  if (channel.descriptor >= 0) ::close(channel.descriptor);
  if (channel.state == Channel::Output && !channel.writtenPath.empty()) {
    ::unlink(channel.writtenPath.c_str());
  }
  channel = FileChannel();
}

// Writes all bytes, or gives the errno of the failure.
int WriteAll(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    std::size_t chunk = bytes.size();
    if (writeFailureAfterBytes >= 0) {
      if (writeFailureAfterBytes == 0) return writeFailureError;
      if (chunk > static_cast<std::size_t>(writeFailureAfterBytes)) chunk = writeFailureAfterBytes;
    }
    const ssize_t written = ::write(descriptor, bytes.data(), chunk);
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (writeFailureAfterBytes >= 0) writeFailureAfterBytes -= written;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

// The whole file, or the errno of the failure.
int ReadWholeFile(const std::string& path, std::string& bytes) {
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return errno;
  struct stat info {};
  if (::fstat(descriptor, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(descriptor);
    return EISDIR;
  }
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(descriptor, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      const int error = errno;
      ::close(descriptor);
      return error;
    }
    if (got == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(descriptor);
  return 0;
}

void OpenForInput(const std::string& name, std::source_location where) {
  std::string bytes;
  int error = ReadWholeFile(name, bytes);
  if (error == ENOENT && !programDirectory.empty() && !name.starts_with('/')) {
    bytes.clear();
    error = ReadWholeFile(programDirectory + "/" + name, bytes);
  }
  if (error != 0) RaiseFor(error, "OpenTextFile", where);
  channel.state = Channel::Input;
  channel.reader = FieldReader(bytes);
}

void OpenForOutput(const std::string& name, std::source_location where) {
  std::string written = name + ".XXXXXX";
  const int descriptor = ::mkostemp(written.data(), O_CLOEXEC);
  if (descriptor < 0) RaiseFor(errno, "OpenTextFile", where);
  // A new file gets the usual permissions; a replaced one keeps its own.
  struct stat info {};
  const mode_t mode = ::stat(name.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0644;
  ::fchmod(descriptor, mode);
  channel.state = Channel::Output;
  channel.descriptor = descriptor;
  channel.targetPath = name;
  channel.writtenPath = written;
}

void OpenForAppend(const std::string& name, std::source_location where) {
  const int descriptor = ::open(name.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (descriptor < 0) RaiseFor(errno, "OpenTextFile", where);
  channel.state = Channel::Append;
  channel.descriptor = descriptor;
}

// Makes the rename itself lasting; a failure here loses nothing already written.
void SyncDirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string directory = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const int descriptor = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return;
  ::fsync(descriptor);
  ::close(descriptor);
}

FieldReader& InputReader(std::string_view service, std::source_location where) {
  if (channel.state == Channel::Closed) RaiseServiceError("Bad file number", service, where);
  if (channel.state != Channel::Input) RaiseServiceError("Bad file mode", service, where);
  return channel.reader;
}

}  // namespace

void SetProgramDirectory(std::string directory) { programDirectory = std::move(directory); }

void OpenTextFile(std::string_view name, FileMode mode, std::source_location where) {
  if (channel.state != Channel::Closed) RaiseServiceError("File already open", "OpenTextFile", where);
  const std::string path(name);
  switch (mode) {
    case ForInput:
      OpenForInput(path, where);
      break;
    case ForOutput:
      OpenForOutput(path, where);
      break;
    case ForAppend:
      OpenForAppend(path, where);
      break;
  }
}

void CloseAllFiles(std::source_location where) {
  if (channel.state == Channel::Output) {
    // The written file replaces its target only once all of it is safely on the disk.
    if (::fsync(channel.descriptor) != 0) {
      const int error = errno;
      DiscardChannel();
      RaiseFor(error, "CloseAllFiles", where);
    }
    const int descriptor = channel.descriptor;
    channel.descriptor = -1;
    if (::close(descriptor) != 0 || ::rename(channel.writtenPath.c_str(),
                                             channel.targetPath.c_str()) != 0) {
      const int error = errno;
      DiscardChannel();
      RaiseFor(error, "CloseAllFiles", where);
    }
    channel.writtenPath.clear();
    SyncDirectoryOf(channel.targetPath);
  } else if (channel.state == Channel::Append) {
    const int descriptor = channel.descriptor;
    channel.descriptor = -1;
    if (::close(descriptor) != 0) {
      const int error = errno;
      DiscardChannel();
      RaiseFor(error, "CloseAllFiles", where);
    }
  }
  channel = FileChannel();
}

bool AtEndOfFile(std::source_location where) {
  return InputReader("AtEndOfFile", where).AtEnd();
}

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

void WriteRecord(std::string_view text, double number, std::source_location where) {
  if (channel.state == Channel::Closed) RaiseServiceError("Bad file number", "WriteRecord", where);
  if (channel.state == Channel::Input) RaiseServiceError("Bad file mode", "WriteRecord", where);
  std::string numberText = NumberText(number);
  if (!numberText.empty() && numberText.front() == ' ') numberText.erase(0, 1);
  std::string line;
  line.reserve(text.size() + numberText.size() + 5);
  line += '"';
  line += text;
  line += "\",";
  line += numberText;
  line += "\r\n";
  if (const int error = WriteAll(channel.descriptor, line); error != 0) {
    DiscardChannel();
    RaiseFor(error, "WriteRecord", where);
  }
}

void InjectWriteFailure(long bytes, int error) {
  writeFailureAfterBytes = bytes;
  writeFailureError = error;
}

void ResetFiles() {
  DiscardChannel();
  writeFailureAfterBytes = -1;
  writeFailureError = 0;
}

}  // namespace zentrik
