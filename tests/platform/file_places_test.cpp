// Where the file channel finds what it reads and keeps what it writes: the order of the
// folders searched, a replaced level file, the per-user folder made on first use.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "fixtures/work_dir.h"
#include "host/headless/headless_host.h"
#include "platform/errors.h"
#include "platform/file_places.h"
#include "platform/files.h"
#include "platform/machine.h"

namespace zentrik {
namespace {

namespace fs = std::filesystem;

// Gives each test four separate folders under a temporary root and makes one of them the current
// folder, so relative names resolve there. The members depend on their order: root_ is read from
// work_, and machine_ is built on host_.
class FilePlacesTest : public ::testing::Test {
 protected:
  FilePlacesTest() {
    for (const char* folder : {"current", "program", "data", "player"}) {
      fs::create_directory(root_ / folder);
    }
    fs::current_path(root_ / "current");
    host_.SetTimeLimit(1);
  }
  // Runs before the members are destroyed, so files that a failed test left open are closed while
  // the machine still exists.
  ~FilePlacesTest() override { CloseAllFiles(); }
  // A level file whose one field names the folder it is in.
  void PutLevelFile(const std::string& folder) {
    // The quotes make the name one text field: for "data" the file holds "data" in quotes and a
    // line end.
    std::ofstream(root_ / folder / "Zentrik.dat", std::ios::binary) << '"' << folder << "\"\r\n";
  }
  // The folder the level file was read from, or the error's name.
  static std::string ReadLevelFile() {
    // Folder names and error names share one return value, so a table row can expect either; the
    // two sets of strings do not overlap.
    try {
      OpenTextFile("Zentrik.dat", ForInput);
      std::string text = ReadTextField();
      CloseAllFiles();
      return text;
    } catch (const ServiceError& error) {
      return error.Name();
    }
  }
  void SetPlaces(bool withPlayer) {
    SetProgramDirectory((root_ / "program").string());
    SetInstalledDataDirectory((root_ / "data").string());
    // Passing false leaves an earlier player's folder in force, so a caller that needs it gone
    // must call ResetFilePlaces first.
    if (withPlayer) SetPlayerDirectory((root_ / "player").string());
  }

  checks::TempWorkDir work_;
  const fs::path root_ = work_.Path();
  HeadlessHost host_;
  MachineScope machine_{host_};
};

TEST_F(FilePlacesTest, TheLevelFileComesFromTheFirstFolderThatHoldsIt) {
  struct Case {
    std::vector<std::string> holding;
    bool withPlayer;
    std::string expected;
  };
  // Together the rows fix the search order as player, current, program, data: each row drops the
  // folder that won before, and the next one takes over.
  const Case cases[] = {
      {{"current", "program", "data"}, false, "current"},
      {{"program", "data"}, false, "program"},
      {{"data"}, false, "data"},
      {{}, false, "File not found"},
      {{"player", "current", "program", "data"}, true, "player"},
      {{"current", "program", "data"}, true, "current"},
      {{"data"}, true, "data"},
      // A player's folder that is not in use is not searched.
      {{"player", "data"}, false, "data"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected + (c.withPlayer ? " with a player's folder" : ""));
    for (const char* folder : {"current", "program", "data", "player"}) {
      // Removing a file that is not there is no error, so the loop need not know what the previous
      // case created.
      fs::remove(root_ / folder / "Zentrik.dat");
    }
    for (const std::string& folder : c.holding) PutLevelFile(folder);
    ResetFilePlaces();
    SetPlaces(c.withPlayer);
    EXPECT_EQ(ReadLevelFile(), c.expected);
  }
}

TEST_F(FilePlacesTest, AReplacedLevelFileIsReadFromItsOwnPathOnly) {
  PutLevelFile("current");
  PutLevelFile("program");
  SetPlaces(false);
  SetReplacedFile("Zentrik.dat", (root_ / "program" / "Zentrik.dat").string());
  EXPECT_EQ(ReadLevelFile(), "program");
  // The current and program folders both still hold the file, so the error shows that a replaced
  // path has no fallback.
  SetReplacedFile("Zentrik.dat", (root_ / "elsewhere.dat").string());
  EXPECT_EQ(ReadLevelFile(), "File not found");
}

TEST_F(FilePlacesTest, WrittenFilesGoIntoThePlayersFolderMadeOnFirstUse) {
  const fs::path player = root_ / "home" / ".local" / "share" / "zentrik";
  SetPlayerDirectory(player.string());
  // Opening for append is enough to create the missing folders, from home downwards, even though
  // nothing is written.
  OpenTextFile("Zentrik.his", ForAppend);
  CloseAllFiles();
  for (const fs::path& folder : {player, player.parent_path(), root_ / "home"}) {
    struct stat info {};
    ASSERT_EQ(::stat(folder.c_str(), &info), 0) << folder;
    // The folders made on the way get the same owner-only mode as the last one.
    EXPECT_EQ(info.st_mode & 0777, 0700u) << folder;
  }
  OpenTextFile("Zentrik.his", ForOutput);
  WriteRecord("Ann", 5);
  CloseAllFiles();
  // The record is "Ann" with its quotes (5 bytes), a comma, the digit and a two-byte line end, 9
  // in all.
  EXPECT_EQ(fs::file_size(player / "Zentrik.his"), 9u);
  // The relative name looks in the current folder, where the write must leave nothing.
  EXPECT_FALSE(fs::exists("Zentrik.his"));
  // It reads back from there, though the current folder holds a file of the name.
  std::ofstream("Zentrik.his") << "\"Bob\",7\r\n";
  OpenTextFile("Zentrik.his", ForInput);
  EXPECT_EQ(ReadTextField(), "Ann");
  CloseAllFiles();
}

TEST_F(FilePlacesTest, APlayersFolderThatCannotBeMadeIsAFileError) {
  // A regular file stands where a parent folder is needed, so no folder can be created below it.
  std::ofstream(root_ / "blocked") << "a file, not a folder";
  SetPlayerDirectory((root_ / "blocked" / "zentrik").string());
  try {
    OpenTextFile("Zentrik.his", ForAppend);
    ADD_FAILURE();
  } catch (const ServiceError& error) {
    EXPECT_EQ(error.Name(), "Path/File access error");
  }
}

// The data folder counts only when it is an absolute path; unset, empty or relative, it gives way
// to the home folder. A trailing slash is not doubled. With neither usable the result is empty,
// which leaves the caller without a per-user folder.
TEST(PerUserDirectory, FollowsTheXdgDataHomeThenTheHomeFolder) {
  struct Case {
    const char* xdgDataHome;
    const char* home;
    std::string expected;
  };
  const Case cases[] = {
      {"/x/data", "/home/ann", "/x/data/zentrik"},
      {"/x/data/", "/home/ann", "/x/data/zentrik"},
      {nullptr, "/home/ann", "/home/ann/.local/share/zentrik"},
      {"", "/home/ann", "/home/ann/.local/share/zentrik"},
      {"relative/data", "/home/ann", "/home/ann/.local/share/zentrik"},
      {nullptr, nullptr, ""},
      {nullptr, "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PerUserDirectory(c.xdgDataHome, c.home), c.expected)
        << (c.xdgDataHome ? c.xdgDataHome : "(unset)") << " " << (c.home ? c.home : "(unset)");
  }
}

}  // namespace
}  // namespace zentrik
