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
// The errno of a folder in the path that is a link leading nowhere.
inline constexpr int danglingFolderLink = ENOLINK;
// As many links as the system follows in a row when it opens a file.
inline constexpr int maxFollowedLinks = 40;

// Opens `path` with `flags` (O_CREAT makes it with `mode`) without waiting for a pipe's
// other end, and only when it is a regular file. The descriptor, or minus the errno.
int OpenRegularFile(const std::string& path, int flags, mode_t mode = 0644);
// All bytes of a regular file of at most maxTextFileBytes, or the errno of the failure.
int ReadRegularFile(const std::string& path, std::string& bytes);
// The file a chain of symbolic links starting at `path` ends in (the path itself when
// it is no link; a link to a missing file gives that file's path), or the errno: ELOOP
// for a chain of more than maxFollowedLinks links, which the system would not open.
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

// Why `path` failed with `error`, in a few words ("disk full", "not a regular file (a
// pipe)"): what the player is told beside the file's name.
std::string FileErrorReason(int error, const std::string& path);
// Tells a file's trouble on standard error in one line, "zentrik: PATH: WHAT".
void TellFileProblem(const std::string& path, std::string_view what);
// For tests: where TellFileProblem's lines go instead (nullptr: standard error again).
void SetFileProblemSink(void (*sink)(const std::string& line));

// Copies the file at `path` (a link's target) beside itself as PATH.damaged-DATE, never
// over an existing file: the copy's path, or "" when none could be made.
std::string CopyFileAside(const std::string& path);

}  // namespace zentrik
