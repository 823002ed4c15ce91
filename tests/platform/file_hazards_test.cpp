// Files that fight back: pipes, devices, folders and sockets where a file should be,
// endless files, links, stray temporaries of a killed run, a folder that forbids new
// files, and the record lines of numbers and names that the plain form cannot hold.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "fixtures/work_dir.h"
#include "host/headless/headless_host.h"
#include "platform/errors.h"
#include "platform/fields.h"
#include "platform/file_access.h"
#include "platform/files.h"
#include "platform/machine.h"

namespace zentrik {
namespace {

namespace fs = std::filesystem;

constexpr const char* twoRecords = "\"New\",2\r\n\"Newer\",3\r\n";

void SaveTwoRecords(const std::string& name) {
  OpenTextFile(name, ForOutput);
  WriteRecord("New", 2);
  WriteRecord("Newer", 3);
  CloseAllFiles();
}

class FileHazardsTest : public ::testing::Test {
 protected:
  FileHazardsTest() { host.SetTimeLimit(1); }
  ~FileHazardsTest() override { CloseAllFiles(); }
  static void Put(const std::string& name, const std::string& bytes) {
    checks::PutFile(name, bytes);
  }
  static std::string Get(const std::string& name) { return checks::GetFile(name); }
  // The name of the error that opening `name` in `mode` ends in, or "" when it opens.
  static std::string OpenError(const std::string& name, FileMode mode) {
    try {
      OpenTextFile(name, mode);
      CloseAllFiles();
      return "";
    } catch (const ServiceError& error) {
      return error.Name();
    }
  }
  static std::vector<std::string> FolderEntries(const fs::path& folder = ".") {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
      names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  checks::TempWorkDir directory_;
  HeadlessHost host;
  MachineScope machine{host};
};

// A listening socket at `path`, closed when the test ends.
int MakeSocket(const std::string& path) {
  const int descriptor = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  path.copy(address.sun_path, sizeof address.sun_path - 1);
  EXPECT_EQ(::bind(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  ::listen(descriptor, 1);
  return descriptor;
}

// Nothing of these is a file the channel will read or replace, and none of them holds
// the program up: a pipe with nobody at its other end would block open() for ever, and
// /dev/zero would be read until the memory ran out.
TEST_F(FileHazardsTest, OnlyRegularFilesAreReadOrReplaced) {
  ASSERT_EQ(::mkfifo("pipe", 0644), 0);
  fs::create_symlink("/dev/zero", "zero");
  fs::create_symlink("/dev/null", "null");
  fs::create_directory("folder");
  const int socket = MakeSocket("socket");
  for (const char* name : {"pipe", "zero", "null", "folder", "socket"}) {
    for (const FileMode mode : {ForInput, ForAppend, ForOutput}) {
      SCOPED_TRACE(std::string(name) + " opened in mode " + std::to_string(mode));
      EXPECT_EQ(OpenError(name, mode), "Path/File access error");
    }
  }
  ::close(socket);
  // Each stays what it was, and nothing was written beside them.
  EXPECT_TRUE(fs::is_fifo("pipe"));
  EXPECT_TRUE(fs::is_symlink("zero") && fs::is_character_file("zero"));
  EXPECT_TRUE(fs::is_directory("folder"));
  EXPECT_TRUE(fs::is_socket("socket"));
  EXPECT_EQ(FolderEntries(),
            (std::vector<std::string>{"folder", "null", "pipe", "socket", "zero"}));
}

// The other end of the pipe is held open too: the channel must still refuse it rather
// than read what comes through it.
TEST_F(FileHazardsTest, APipeWithAWriterIsRefusedAsWell) {
  ASSERT_EQ(::mkfifo("Zentrik.dat", 0644), 0);
  const int reader = ::open("Zentrik.dat", O_RDONLY | O_NONBLOCK);
  const int writer = ::open("Zentrik.dat", O_WRONLY | O_NONBLOCK);
  ASSERT_GE(writer, 0);
  ASSERT_EQ(::write(writer, "\"x\"\r\n", 5), 5);
  EXPECT_EQ(OpenError("Zentrik.dat", ForInput), "Path/File access error");
  EXPECT_EQ(OpenError("Zentrik.dat", ForAppend), "Path/File access error");
  ::close(writer);
  ::close(reader);
}

// The limit is generous: one mebibyte is read, one byte more is refused.
TEST_F(FileHazardsTest, ReadsAreBounded) {
  Put("long.txt", "\"" + std::string(maxTextFileBytes - 2, 'a') + "\"");
  OpenTextFile("long.txt", ForInput);
  EXPECT_EQ(ReadTextField().size(), maxTextFileBytes - 2);
  CloseAllFiles();
  Put("long.txt", std::string(maxTextFileBytes + 1, 'a'));
  EXPECT_EQ(OpenError("long.txt", ForInput), "Path/File access error");
  // A sparse file of a hundred gigabytes is refused without being read to its end.
  Put("sparse.txt", "");
  fs::resize_file("sparse.txt", std::uintmax_t{100} << 30);
  EXPECT_EQ(OpenError("sparse.txt", ForInput), "Path/File access error");
}

// Sets a file's last change `secondsAgo` seconds back.
void Age(const std::string& name, int secondsAgo) {
  timespec times[2];
  ::clock_gettime(CLOCK_REALTIME, &times[0]);
  times[0].tv_sec -= secondsAgo;
  times[1] = times[0];
  ASSERT_EQ(::utimensat(AT_FDCWD, name.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
}

// A run killed between writing its temporary and renaming it leaves the temporary; the
// next save in that folder removes it, and only such files of our own pattern: a
// player's own copies beside the file, however they are named, stay.
TEST_F(FileHazardsTest, StaleTemporariesGoWhenTheFolderIsNextWritten) {
  for (const char* name : {"Zentrik.his.saving-k1Ll3d", "Zentrik.his.saving-000000",
                           "Zentrik.his.backup", "Zentrik.his.old123", "Zentrik.his.saving-ab-cde",
                           "Other.his.saving-k1Ll3d", "xZentrik.his.saving-k1Ll3d"}) {
    Put(name, "\"Half\",1\r\n");
    Age(name, 3600);
  }
  fs::create_directory("Zentrik.his.saving-Folder");
  fs::create_symlink("Zentrik.his.backup", "Zentrik.his.saving-Link01");
  Age("Zentrik.his.saving-Link01", 3600);
  Put("Zentrik.his.saving-fresh1", "\"Being written\",1\r\n");  // another game's, this very moment

  SaveTwoRecords("Zentrik.his");

  EXPECT_EQ(Get("Zentrik.his"), twoRecords);
  EXPECT_EQ(FolderEntries(), (std::vector<std::string>{
                                 "Other.his.saving-k1Ll3d", "Zentrik.his", "Zentrik.his.backup",
                                 "Zentrik.his.old123", "Zentrik.his.saving-Folder",
                                 "Zentrik.his.saving-Link01", "Zentrik.his.saving-ab-cde",
                                 "Zentrik.his.saving-fresh1", "xZentrik.his.saving-k1Ll3d"}));
}

// A link is followed: its target is rewritten, beside the target, and the link stays.
TEST_F(FileHazardsTest, SavingThroughALinkRewritesItsTarget) {
  struct Case {
    const char* what;
    std::function<void()> make;
    const char* target;
  };
  const Case cases[] = {
      {"a relative link into another folder",
       [] {
         fs::create_directory("keep");
         Put("keep/table.his", "\"Old\",1\r\n");
         fs::create_symlink("keep/table.his", "Zentrik.his");
       },
       "keep/table.his"},
      {"a chain of two links, the second relative to its own folder",
       [] {
         fs::create_directories("a/b");
         Put("a/b/table.his", "\"Old\",1\r\n");
         fs::create_symlink("b/table.his", "a/link.his");
         fs::create_symlink((fs::current_path() / "a/link.his").string(), "Zentrik.his");
       },
       "a/b/table.his"},
      {"a dangling link", [] { fs::create_symlink("later.his", "Zentrik.his"); }, "later.his"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& entry : fs::directory_iterator(".")) fs::remove_all(entry.path());
    c.make();
    SaveTwoRecords("Zentrik.his");
    EXPECT_TRUE(fs::is_symlink("Zentrik.his"));
    EXPECT_EQ(Get(c.target), twoRecords);
    EXPECT_EQ(Get("Zentrik.his"), twoRecords);
    for (const auto& entry : fs::recursive_directory_iterator(".")) {
      EXPECT_EQ(entry.path().string().find(".his."), std::string::npos) << entry.path();
    }
  }
  for (const auto& entry : fs::directory_iterator(".")) fs::remove_all(entry.path());
  fs::create_symlink("loop.his", "Zentrik.his");
  fs::create_symlink("Zentrik.his", "loop.his");
  EXPECT_EQ(OpenError("Zentrik.his", ForOutput), "Path/File access error");
}

// Runs `save` in a child process that cannot create files in the current folder: as the
// user nobody when the tests run as root (who may write anywhere), as the same user
// otherwise. Gives the child's exit status.
int RunWithoutFolderWrites(const std::function<int()>& save) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(99);
    ::_exit(save());
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 98;
}

int SaveAndTell() {
  try {
    SaveTwoRecords("Zentrik.his");
    return 0;
  } catch (const ServiceError& error) {
    return error.Name() == "Path/File access error" ? 1 : 2;
  }
}

// The folder forbids new files but the file may be written: it is rewritten in place,
// and the score is kept. When the file may not be written either, the old one stays.
TEST_F(FileHazardsTest, AFolderWithoutWritesFallsBackToRewritingTheFileInPlace) {
  Put("Zentrik.his", std::string(200, 'x'));  // longer than the new table: it is cut
  Put("Zentrik.his.saving-k1Ll3d", "");
  Age("Zentrik.his.saving-k1Ll3d", 3600);
  fs::permissions("Zentrik.his", fs::perms(0666));
  fs::permissions(".", fs::perms(0555));
  if (::geteuid() != 0) {
    ASSERT_NE(::access(".", W_OK), 0) << "the folder is writable";
  }

  EXPECT_EQ(RunWithoutFolderWrites(SaveAndTell), 0);
  EXPECT_EQ(Get("Zentrik.his"), twoRecords);
  EXPECT_EQ((fs::status("Zentrik.his").permissions() & fs::perms::all), fs::perms(0666));
  // The stale temporary could not be removed, and nothing new was left beside the file.
  EXPECT_EQ(FolderEntries(),
            (std::vector<std::string>{"Zentrik.his", "Zentrik.his.saving-k1Ll3d"}));

  Put("Zentrik.his", "\"Old\",1\r\n");
  fs::permissions("Zentrik.his", fs::perms(::geteuid() == 0 ? 0644 : 0444));
  EXPECT_EQ(RunWithoutFolderWrites(SaveAndTell), 1);
  EXPECT_EQ(Get("Zentrik.his"), "\"Old\",1\r\n");
}

// A record line reads back as exactly its text and its number.
TEST(RecordLines, ReadBackExactly) {
  struct Case {
    std::string text;
    double number;
    std::string line;
    bool readsBack = true;
  };
  const float tenth = 0.1f;
  const Case cases[] = {
      {"Ivan", 120, "\"Ivan\",120\r\n"},
      {"", 0, "\"\",0\r\n"},
      {"", -0.0, "\"\",0\r\n"},
      {" Ann, the 2nd ", -5, "\" Ann, the 2nd \",-5\r\n"},
      {"a\r\nb", 7, "\"a\r\nb\",7\r\n"},
      {"Big", 1e15, "\"Big\",1000000000000000\r\n"},
      {"Bigger", 12345678e9, "\"Bigger\",12345678000000000\r\n"},
      {"Largest", std::numeric_limits<float>::max(),
       "\"Largest\",340282346638528859811704183484516925440\r\n"},
      {"Half", 2.5, "\"Half\",2.5\r\n"},
      {"Tenth", tenth, "\"Tenth\",0.10000000149011612\r\n"},
      {"Tiny", 1e-7, "\"Tiny\",0.0000001\r\n"},
      // A quote would end a quoted field early: such a text goes without quotes.
      {"Bob \"Ace\"", 9, "Bob \"Ace\",9\r\n"},
      {"a\"b", 1, "a\"b,1\r\n"},
      // These cannot be written without quotes and keep the quoted form.
      {"\"Ace\"", 1, "\"\"Ace\"\",1\r\n", false},
      {"a\",b", 1, "\"a\",b\",1\r\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const std::string line = RecordLine(c.text, c.number);
    EXPECT_EQ(line, c.line);
    if (!c.readsBack) continue;
    FieldReader reader(line);
    std::string text;
    double number = -1;
    ASSERT_TRUE(reader.ReadText(text));
    ASSERT_TRUE(reader.ReadNumber(number));
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(number, c.number);
    EXPECT_TRUE(reader.AtEnd());
  }
}

TEST_F(FileHazardsTest, ANumberWithoutADecimalFormIsAnIllegalCall) {
  for (const double number : {std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(), std::nan("")}) {
    Put("Zentrik.his", "\"Old\",1\r\n");
    OpenTextFile("Zentrik.his", ForOutput);
    try {
      WriteRecord("Inf", number);
      ADD_FAILURE() << number;
    } catch (const ServiceError& error) {
      EXPECT_EQ(error.Name(), "Illegal function call");
    }
    CloseAllFiles();
    EXPECT_EQ(Get("Zentrik.his"), "\"Old\",1\r\n");
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"Zentrik.his"});
  }
}

}  // namespace
}  // namespace zentrik
