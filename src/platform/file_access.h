#pragma once
// How the file channel reaches the disk: regular files only, opened without blocking,
// reads bounded, links followed to their target, and stray temporaries cleared away.
#include <sys/types.h>

#include <cerrno>
#include <cstddef>
#include <ctime>
#include <string>
#include <string_view>

namespace zentrik {

// The largest text file the channel reads: far more than any level or hall-of-fame file.
inline constexpr std::size_t maxTextFileBytes = std::size_t{1} << 20;
// The errno values of a file the channel refuses: a pipe, device, directory or socket in
// the place of a file, and a file over the size limit.
inline constexpr int notARegularFile = EPERM;
inline constexpr int fileTooLong = E2BIG;

// Opens `path` with `flags` (O_CREAT makes it with `mode`) without waiting for a pipe's
// other end, and only when it is a regular file. The descriptor, or minus the errno.
int OpenRegularFile(const std::string& path, int flags, mode_t mode = 0644);
// All bytes of a regular file of at most maxTextFileBytes, or the errno of the failure.
int ReadRegularFile(const std::string& path, std::string& bytes);
// The file a chain of symbolic links starting at `path` ends in (the path itself when
// it is no link; a link to a missing file gives that file's path), or the errno.
int FollowLinks(const std::string& path, std::string& target);
// "dir/" of "dir/name", "" of "name".
std::string FolderOf(const std::string& path);

// A temporary is the target's name, ".saving-" and six letters or digits (mkstemp's
// XXXXXX): the marker keeps a player's own "Zentrik.his.backup" from counting as one.
inline constexpr std::string_view temporaryMarker = ".saving-";
std::string TemporaryPatternOf(const std::string& target);
bool IsTemporaryOf(const std::string& fileName, const std::string& targetName);
// Removes the temporaries of `target` in its folder that were last changed before
// `runStart`: those left by a run that was killed between writing and renaming one.
void RemoveStaleTemporaries(const std::string& target, const timespec& runStart);

}  // namespace zentrik
