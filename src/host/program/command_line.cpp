/*
 * Turns the program's arguments into a CommandLine: an action, the options, and an error text when
 * the action is Refuse. ParseCommandLine hands the arguments to Parser::Option one at a time; its
 * helpers move `next` on when they take the following argument as a value. The loop runs only
 * while the action is still Run, so a refusal or a request for help ends it. Checks that involve
 * several options wait until the loop is over, which makes the order of the options irrelevant to
 * them.
 */
#include "host/program/command_line.h"

#include <charconv>
#include <optional>

namespace zentrik {
namespace {

// The values an option's number may take, both ends included.
struct NumberRange {
  int low;
  int high;
};

// A whole number within `range`, written in plain decimal digits.
std::optional<int> WholeNumber(std::string_view text, NumberRange range) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // from_chars stops at the first character that is no digit, so the whole text must have been
  // used: "50" passes, "50%" does not. It takes no leading space or plus sign, and a number too
  // large for an int comes back as an error.
  if (text.empty() || error != std::errc() || stop != end || value < range.low ||
      value > range.high) {
    return std::nullopt;
  }
  return value;
}

struct Parser {
  std::span<const std::string_view> arguments;
  std::size_t next = 0;
  CommandLine result;

  // Setting the action is what stops the parsing; the caller still runs on to its own return, so
  // it must not set another action afterwards.
  void Refuse(std::string error) {
    result.action = CommandAction::Refuse;
    result.error = std::move(error);
  }

  // The value of an option: after its "=", or the next argument.
  std::optional<std::string_view> Value(std::string_view option,
                                        std::optional<std::string_view> inlined) {
    // An inlined value may be empty, as in "--levels=", which is not the same as a missing one.
    // The next argument is taken as it stands, even when it starts with "-".
    if (inlined) return inlined;
    if (next < arguments.size()) return arguments[next++];
    Refuse("option " + std::string(option) + " needs a value");
    return std::nullopt;
  }

  void Number(std::string_view option, std::optional<std::string_view> inlined, NumberRange range,
              int& out) {
    const std::optional<std::string_view> text = Value(option, inlined);
    // Value has already refused. On this path and on a bad number `out` keeps what it held.
    if (!text) return;
    if (const std::optional<int> value = WholeNumber(*text, range)) {
      out = *value;
    } else {
      Refuse("bad value '" + std::string(*text) + "' for " + std::string(option) + " (" +
             std::to_string(range.low) + " to " + std::to_string(range.high) + ")");
    }
  }

  void Flag(std::string_view option, std::optional<std::string_view> inlined, bool& out) {
    if (inlined) {
      Refuse("option " + std::string(option) + " takes no value");
    } else {
      out = true;
    }
  }

  // The edited file is optional: taken when it comes after "=" or as a next argument
  // that is no option.
  void Edit(std::optional<std::string_view> inlined) {
    result.options.edit = true;
    if (inlined) {
      // The "=" form takes any name, also one that starts with "-", which the form with a separate
      // argument leaves to be parsed as an option.
      result.options.editFile = std::string(*inlined);
    } else if (next < arguments.size() && !arguments[next].starts_with("-")) {
      result.options.editFile = std::string(arguments[next++]);
    }
  }

  void Option(std::string_view argument) {
    std::optional<std::string_view> inlined;
    std::string_view option = argument;
    // Only arguments with two dashes are split, at the first "=": "--levels=a=b" names the file
    // a=b, while "-h=1" stays whole and is refused as unknown.
    if (const std::size_t equals = argument.find('=');
        argument.starts_with("--") && equals != std::string_view::npos) {
      option = argument.substr(0, equals);
      inlined = argument.substr(equals + 1);
    }
    ProgramOptions& options = result.options;
    bool shown = false;
    if (option == "--help" || option == "-h" || option == "--version") {
      Flag(option, inlined, shown);
      // `shown` stays false when Flag refuses, as for "--help=1"; without this test the refusal
      // would be overwritten by ShowHelp.
      if (shown)
        result.action =
            option == "--version" ? CommandAction::ShowVersion : CommandAction::ShowHelp;
    } else if (option == "--fullscreen") {
      Flag(option, inlined, options.fullscreen);
    } else if (option == "--user-files") {
      Flag(option, inlined, options.userFiles);
    } else if (option == "--scale") {
      Number(option, inlined, {1, maxWindowScale}, options.windowScale);
    } else if (option == "--volume") {
      Number(option, inlined, {0, 100}, options.volumePercent);
    } else if (option == "--levels") {
      const std::optional<std::string_view> file = Value(option, inlined);
      // Without a file here Value has already refused, with its own message; this one is for a
      // name that is present but empty.
      if (file && file->empty()) Refuse("option --levels needs a file name");
      if (file && !file->empty()) options.levelFile = std::string(*file);
    } else if (option == "--edit") {
      Edit(inlined);
    } else if (option == "--check-levels") {
      const std::optional<std::string_view> file = Value(option, inlined);
      // An empty name must not get through: ParseCommandLine knows by a non-empty checkFile that a
      // check was asked for.
      if (file && file->empty()) Refuse("option --check-levels needs a file name");
      if (file && !file->empty()) result.checkFile = std::string(*file);
    } else if (option.starts_with("-")) {
      // Has to come after the known options, since they start with "-" too. The message shows the
      // whole argument, with any "=" part.
      Refuse("unknown option '" + std::string(argument) + "'");
    } else {
      Refuse("unexpected argument '" + std::string(argument) + "'");
    }
  }
};

}  // namespace

CommandLine ParseCommandLine(std::span<const std::string_view> arguments) {
  Parser parser{arguments, 0, {}};
  // --help and --version end the parsing, as does the first fault.
  while (parser.next < arguments.size() && parser.result.action == CommandAction::Run) {
    parser.Option(arguments[parser.next++]);
  }
  CommandLine& result = parser.result;
  // A refusal or a request for help keeps its action. Once CheckLevels is set, the test for --edit
  // with --levels no longer applies.
  if (result.action == CommandAction::Run && !result.checkFile.empty()) {
    result.action = CommandAction::CheckLevels;
  }
  if (result.action == CommandAction::Run && result.options.edit &&
      !result.options.levelFile.empty()) {
    parser.Refuse("--edit and --levels cannot go together: the editor plays the set it edits");
  }
  return result;
}

// The largest scale comes from the constant the parser checks against, so the two agree. The
// volume's 0 to 100 is typed out here and has to be changed together with the range in Option.
std::string UsageText() {
  return "Usage: zentrik [OPTION]...\n"
         "       zentrik --edit [FILE]\n"
         "       zentrik --check-levels FILE\n"
         "A brick-breaking arcade game on a simulated 16-colour PC screen.\n"
         "\n"
         "  --fullscreen     start in full screen (Alt+Enter or F11 switches)\n"
         "  --scale N        open the window N times 320x240 (1 to " +
         std::to_string(maxWindowScale) +
         ")\n"
         "  --levels FILE    play the levels of FILE instead of Zentrik.dat\n"
         "  --user-files     keep the hall of fame and screenshots in the per-user folder\n"
         "                   ($XDG_DATA_HOME/zentrik, by default ~/.local/share/zentrik)\n"
         "  --volume N       loudness of the speaker, 0 to 100 (default 100)\n"
         "  --edit [FILE]    edit the level set FILE (a new one when missing; without\n"
         "                   FILE, a new set in the per-user folder)\n"
         "  --check-levels FILE\n"
         "                   play every level of FILE from the nine launch rows and print\n"
         "                   its figures; status 0 when all clear, 1 when not, 2 when the\n"
         "                   file is no level set\n"
         "  --help           show this help and leave\n"
         "  --version        show the version and leave\n";
}

// The two literals are joined at compile time, so ZENTRIK_VERSION must be defined as a quoted
// string.
std::string VersionText() { return "Zentrik " ZENTRIK_VERSION; }

}  // namespace zentrik
