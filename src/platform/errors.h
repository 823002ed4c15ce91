#pragma once
// The errors that stop the program: a failed service call, a quit request, the exit.
#include <exception>
#include <source_location>
#include <string>
#include <string_view>

namespace zentrik {

// A service call that cannot be carried out. `name` is the error's name ("File not
// found"), `place` the service and the game procedure that called it.
class ServiceError : public std::exception {
 public:
  ServiceError(std::string name, std::string place, std::string detail = "");
  const char* what() const noexcept override { return name_.c_str(); }
  const std::string& Name() const { return name_; }
  const std::string& Place() const { return place_; }
  // For a file's failure, the file and the reason ("Zentrik.his: disk full"); else empty.
  const std::string& Detail() const { return detail_; }

 private:
  std::string name_;
  std::string place_;
  std::string detail_;
};

// Raised by a service of the named kind, called from `where`; `detail` as Detail().
[[noreturn]] void RaiseServiceError(std::string_view name, std::string_view service,
                                    std::source_location where, std::string_view detail = {});

// Thrown by the next service call once the host has been asked to quit (window closed,
// SIGINT, SIGTERM); the program entry catches it and ends with status 0.
struct QuitRequest {};
// Thrown by ExitScreen: the program ends with this status once the entry catches it.
struct ProgramExit {
  int status;
};

}  // namespace zentrik
