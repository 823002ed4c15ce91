#pragma once
// The text file channel (file number 1): opening, reading fields, writing records.
#include <source_location>
#include <string>
#include <string_view>

namespace zentrik {

// The executable's folder, set by the host at start, one of the places a file opened
// ForInput is looked for (platform/file_places.h); empty means none.
void SetProgramDirectory(std::string directory);
enum FileMode { ForInput, ForOutput, ForAppend };
void OpenTextFile(std::string_view name, FileMode mode,
                  std::source_location where = std::source_location::current());
void CloseAllFiles(std::source_location where = std::source_location::current());
bool AtEndOfFile(std::source_location where = std::source_location::current());
std::string ReadTextField(std::source_location where = std::source_location::current());
double ReadNumberField(std::source_location where = std::source_location::current());
void WriteRecord(std::string_view text, double number,
                 std::source_location where = std::source_location::current());

// For tests: the file channel's writes fail with errno `error` once `bytes` more bytes
// have been written (a full disk half-way through a file). Negative bytes: never.
void InjectWriteFailure(long bytes, int error);

}  // namespace zentrik
