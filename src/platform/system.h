#pragma once
// Keys, random numbers, the one text file channel, and the errors that stop the program.
#include <exception>
#include <source_location>
#include <string>
#include <string_view>

namespace zentrik {

// --- Keys: "" (none), one character byte, or byte 0 and a PC scan code ----------------
inline constexpr std::string_view keyUp{"\0\x48", 2};
inline constexpr std::string_view keyDown{"\0\x50", 2};
inline constexpr std::string_view keyLeft{"\0\x4B", 2};
inline constexpr std::string_view keyRight{"\0\x4D", 2};
inline constexpr std::string_view keyF1{"\0\x3B", 2};
inline constexpr std::string_view keyEnter{"\r", 1};
inline constexpr std::string_view keyEsc{"\x1B", 1};
inline constexpr std::string_view keyBackspace{"\b", 1};
inline constexpr std::string_view keySpace{" ", 1};

// The next key of the 15-key type-ahead buffer, or "" at once. Never allocates.
std::string ReadKey();
void FlushKeyboard();
// Hosts put keys into the type-ahead buffer from any thread; a full buffer drops the key.
bool PushKey(std::string_view key);

// --- Random numbers -----------------------------------------------------------------
float NextRandom();

// --- The text file channel (file number 1) ------------------------------------------
// A file opened ForInput that is missing from the current directory is looked for in
// this directory (the executable's, set by the host at start); empty means none.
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

// --- Errors and the end of the program -----------------------------------------------

// A service call that cannot be carried out. `name` is the error's name ("File not
// found"), `place` the service and the game procedure that called it.
class ServiceError : public std::exception {
 public:
  ServiceError(std::string name, std::string place);
  const char* what() const noexcept override { return name_.c_str(); }
  const std::string& Name() const { return name_; }
  const std::string& Place() const { return place_; }

 private:
  std::string name_;
  std::string place_;
};

// Raised by a service of the named kind, called from `where`.
[[noreturn]] void RaiseServiceError(std::string_view name, std::string_view service,
                                    std::source_location where);

// Thrown by the next service call once the host has been asked to quit (window closed,
// SIGINT, SIGTERM); the program entry catches it and ends with status 0.
struct QuitRequest {};
// Thrown by ExitScreen: the program ends with this status once the entry catches it.
struct ProgramExit {
  int status;
};

// The error report: the error's name and place at the text cursor of the current
// screen, then "Hit any key to return to system"; the same on standard error; then a
// wait for a key or the window's close.
void ReportServiceError(const ServiceError& error);

}  // namespace zentrik
