// The command line: every option, its value forms, and the faults that refuse to run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/program/command_line.h"

namespace zentrik {
namespace {

// The parameter type lets a test pass a braced list such as {"--scale", "3"}. The list holds only
// the arguments themselves, without a program name in front: an empty one stands for a start with
// no options.
CommandLine Parse(const std::vector<std::string_view>& arguments) {
  return ParseCommandLine(arguments);
}

// A command line of options only, the action it asks for and the options it gives.
struct OptionsCase {
  // Views, not copies: they point at the string literals of the table, which live as long as the
  // program.
  std::vector<std::string_view> arguments;
  CommandAction action;
  ProgramOptions options;
};
// Must stay above optionsCases. Both are namespace-scope objects of this file, initialised in
// order of definition, and the table copies this one and calls with(), which reads it.
const ProgramOptions defaults{};

// The default options changed by `change`.
template <typename Change>
ProgramOptions with(Change change) {
  // Works on a copy, so that one row's change can't reach another row. The lambda gets it by
  // reference and sets only the fields its arguments should alter; with scale 3, all the others
  // keep their default and are compared as such.
  ProgramOptions options = defaults;
  change(options);
  return options;
}

// Each row gives the complete expected options, not just the changed ones, so an option that also
// disturbs another field fails its row. Values come in two forms, as the next argument ("--scale",
// "3") or joined by an equals sign ("--scale=12"). The joined form also takes a value that starts
// with a dash, as "--levels=-odd.dat" shows.
const OptionsCase optionsCases[] = {
    {{}, CommandAction::Run, defaults},
    {{"--help"}, CommandAction::ShowHelp, defaults},
    {{"-h"}, CommandAction::ShowHelp, defaults},
    {{"--version"}, CommandAction::ShowVersion, defaults},
    {{"--fullscreen"}, CommandAction::Run, with([](auto& o) { o.fullscreen = true; })},
    {{"--user-files"}, CommandAction::Run, with([](auto& o) { o.userFiles = true; })},
    {{"--scale", "3"}, CommandAction::Run, with([](auto& o) { o.windowScale = 3; })},
    {{"--scale=12"}, CommandAction::Run, with([](auto& o) { o.windowScale = 12; })},
    {{"--volume", "0"}, CommandAction::Run, with([](auto& o) { o.volumePercent = 0; })},
    {{"--volume=55"}, CommandAction::Run, with([](auto& o) { o.volumePercent = 55; })},
    {{"--levels", "my levels.dat"}, CommandAction::Run, with([](auto& o) {
       o.levelFile = "my levels.dat";
     })},
    {{"--levels=-odd.dat"}, CommandAction::Run, with([](auto& o) { o.levelFile = "-odd.dat"; })},
    // The last of an option given twice counts.
    {{"--scale", "2", "--scale", "4"}, CommandAction::Run, with([](auto& o) {
       o.windowScale = 4;
     })},
    {{"--user-files", "--fullscreen", "--volume", "20", "--scale", "1"},
     CommandAction::Run,
     with([](auto& o) {
       // Four options in an order unlike the one in the usage test, with values for the last two
       // only: a flag must not swallow the argument after it.
       o.userFiles = true;
       o.fullscreen = true;
       o.volumePercent = 20;
       o.windowScale = 1;
     })},
    // The edited file is optional: a next argument that is an option is not it.
    {{"--edit"}, CommandAction::Run, with([](auto& o) { o.edit = true; })},
    {{"--edit", "new.dat"}, CommandAction::Run, with([](auto& o) {
       // Two fields change here: the flag turns the editor on, and the file name is kept apart
       // from it, so that a bare --edit can be told from one with a file.
       o.edit = true;
       o.editFile = "new.dat";
     })},
    {{"--edit", "--fullscreen"}, CommandAction::Run, with([](auto& o) {
       o.edit = true;
       o.fullscreen = true;
     })},
    {{"--edit=-odd.dat"}, CommandAction::Run, with([](auto& o) {
       // The equals sign ties the value to this argument, so its leading dash doesn't make it an
       // option, unlike the separate --fullscreen in the row above.
       o.edit = true;
       o.editFile = "-odd.dat";
     })},
    // --help ends the parsing: what follows it is not looked at.
    {{"--help", "--bogus"}, CommandAction::ShowHelp, defaults},
};

TEST(CommandLine, OptionsAndTheirValues) {
  for (const OptionsCase& c : optionsCases) {
    std::string line;
    // The arguments joined by spaces name the failing row; for the row without arguments the label
    // is empty.
    for (const std::string_view argument : c.arguments) line += std::string(argument) + " ";
    SCOPED_TRACE(line);
    const CommandLine command = Parse(c.arguments);
    EXPECT_EQ(command.action, c.action);
    // Help and version count as successes too, so they must leave no error text.
    EXPECT_EQ(command.error, "");
    // Compared field by field, so that a failure names the option. A field added to ProgramOptions
    // needs its own line here, or no row checks it.
    EXPECT_EQ(command.options.fullscreen, c.options.fullscreen);
    EXPECT_EQ(command.options.userFiles, c.options.userFiles);
    EXPECT_EQ(command.options.windowScale, c.options.windowScale);
    EXPECT_EQ(command.options.volumePercent, c.options.volumePercent);
    EXPECT_EQ(command.options.levelFile, c.options.levelFile);
    EXPECT_EQ(command.options.edit, c.options.edit);
    EXPECT_EQ(command.options.editFile, c.options.editFile);
  }
}

TEST(CommandLine, FaultsAreNamedInOneLine) {
  struct Case {
    std::vector<std::string_view> arguments;
    std::string error;
  };
  // The numbers sit just outside the ranges: 0 and 13 for 1 to 12, -1 and 101 for 0 to 100.
  // 99999999999 is more than a 32-bit int holds and must be refused with the same message, not
  // wrapped into range. A missing value and an empty one after the equals sign are separate faults
  // with separate texts.
  const Case cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"-x"}, "unknown option '-x'"},
      {{"levels.dat"}, "unexpected argument 'levels.dat'"},
      {{"--scale"}, "option --scale needs a value"},
      {{"--scale", "0"}, "bad value '0' for --scale (1 to 12)"},
      {{"--scale", "13"}, "bad value '13' for --scale (1 to 12)"},
      {{"--scale", "2x"}, "bad value '2x' for --scale (1 to 12)"},
      {{"--scale", "+2"}, "bad value '+2' for --scale (1 to 12)"},
      {{"--scale="}, "bad value '' for --scale (1 to 12)"},
      {{"--volume", "101"}, "bad value '101' for --volume (0 to 100)"},
      {{"--volume", "-1"}, "bad value '-1' for --volume (0 to 100)"},
      {{"--volume", "99999999999"}, "bad value '99999999999' for --volume (0 to 100)"},
      {{"--levels"}, "option --levels needs a value"},
      {{"--levels="}, "option --levels needs a file name"},
      {{"--fullscreen=yes"}, "option --fullscreen takes no value"},
      {{"--help=me"}, "option --help takes no value"},
      {{"--check-levels"}, "option --check-levels needs a value"},
      {{"--check-levels="}, "option --check-levels needs a file name"},
      {{"--edit", "a.dat", "--levels", "b.dat"},
       "--edit and --levels cannot go together: the editor plays the set it edits"},
      // The first fault is the one told, and a later --help does not hide it.
      {{"--bogus", "--scale", "0", "--help"}, "unknown option '--bogus'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    const CommandLine command = Parse(c.arguments);
    EXPECT_EQ(command.action, CommandAction::Refuse);
    EXPECT_EQ(command.error, c.error);
    // The quoted argument is part of the message, but the whole must stay on one line.
    EXPECT_EQ(command.error.find('\n'), std::string::npos);
  }
}

TEST(CommandLine, CheckLevelsTakesItsFileAndTheRestOfTheLine) {
  const CommandLine command = Parse({"--check-levels", "mine.dat"});
  EXPECT_EQ(command.action, CommandAction::CheckLevels);
  EXPECT_EQ(command.checkFile, "mine.dat");
  // Parsing goes on after the file name, so a later unknown option still refuses the whole line.
  EXPECT_EQ(Parse({"--check-levels=mine.dat", "--bogus"}).action, CommandAction::Refuse);
  // A later --help replaces the check that was already asked for.
  EXPECT_EQ(Parse({"--check-levels", "a.dat", "--help"}).action, CommandAction::ShowHelp);
}

TEST(CommandLine, UsageNamesEveryOption) {
  const std::string usage = UsageText();
  // Kept by hand: a new option has to be added here as well. The placeholder is part of the text
  // looked for, so "--scale" without its N would fail.
  for (const char* option :
       {"--fullscreen", "--scale N", "--levels FILE", "--user-files", "--edit [FILE]",
        "--check-levels FILE", "--volume N", "--help", "--version"}) {
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  }
  EXPECT_TRUE(usage.ends_with('\n'));
  // Only the start is fixed, so a new version number doesn't break the test.
  EXPECT_TRUE(VersionText().starts_with("Zentrik "));
}

}  // namespace
}  // namespace zentrik
