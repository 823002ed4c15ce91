#pragma once
// The text file channel (file number 1): opening, reading fields, writing records.
#include <source_location>
#include <string>
#include <string_view>

#include "platform/fields.h"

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

// Reads one record line of a text field and a number field, as ReadTextField and
// ReadNumberField read them, or tells that it is damaged (a field missing or cut short,
// a text field not ended by a comma, a number field that is no number or is not ended by
// the line's end, a byte 0 in it: the rest of its line is then passed over) or that
// nothing but blanks was left (FieldReader::ReadRecord). Reading when nothing is left is
// "Input past end of file".
FieldReader::Record ReadRecordFields(std::string& text, double& number,
                                     std::source_location where = std::source_location::current());
// The line of file 1 that the next read begins on, counted from 1.
int InputLineNumber(std::source_location where = std::source_location::current());
// The path of the file the last OpenTextFile ForInput read (found in the file's places).
const std::string& LastInputPath();
// True when `name` is there to be read in the folder the channel writes it to.
bool TextFileExists(std::string_view name);

// For tests: the disk has room for `bytes` more bytes, and the file channel's writes of
// new bytes (and the growth of a file rewritten in place) fail with errno `error` beyond
// it (a full disk half-way through a file). Negative bytes: never.
void InjectWriteFailure(long bytes, int error);

}  // namespace zentrik
