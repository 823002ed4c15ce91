// Saves that cannot tear or lie: a full disk during the in-place rewrite at every byte of
// the growth (and on a real small file system), chains of links as long as the system
// follows, and the one line that names the file and the reason of every failure.
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "fixtures/work_dir.h"
#include "host/headless/headless_host.h"
#include "platform/errors.h"
#include "platform/file_access.h"
#include "platform/file_places.h"
#include "platform/files.h"
#include "platform/machine.h"

namespace zentrik {
namespace {

namespace fs = std::filesystem;

constexpr int nobody = 65534;

// The records "Name1".."NameN" with their numbers, and the bytes they make.
void SaveRecords(int count, const std::string& name = "Zentrik.his") {
  OpenTextFile(name, ForOutput);
  for (int i = 1; i <= count; ++i) WriteRecord("Name" + std::to_string(i), i);
  CloseAllFiles();
}
std::string RecordsBytes(int count) {
  std::string bytes;
  for (int i = 1; i <= count; ++i) bytes += RecordLine("Name" + std::to_string(i), i);
  return bytes;
}

// The status of `work` run in a child process as the user nobody when the tests run as
// root (who may write anywhere), as the same user otherwise: 0 when it saved, 1 when it
// failed with "Disk full", 2 on any other failure.
int AsPlayer(const std::function<void()>& work) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (::geteuid() == 0 && (::setgid(nobody) != 0 || ::setuid(nobody) != 0)) ::_exit(99);
    try {
      work();
      ::_exit(0);
    } catch (const ServiceError& error) {
      ::_exit(error.Name() == "Disk full" ? 1 : 2);
    }
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 98;
}

class FileSafetyTest : public ::testing::Test {
 protected:
  FileSafetyTest() { host.SetTimeLimit(1); }
  ~FileSafetyTest() override { CloseAllFiles(); }
  static void Put(const std::string& name, const std::string& bytes) {
    checks::PutFile(name, bytes);
  }
  static std::string Get(const std::string& name) { return checks::GetFile(name); }
  // The Detail() of the failure of `work`, or "" when it succeeds.
  static std::string Detail(const std::function<void()>& work) {
    try {
      work();
      return "";
    } catch (const ServiceError& error) {
      CloseAllFiles();
      return error.Name() + " / " + error.Detail();
    }
  }
  checks::TempWorkDir directory_;
  HeadlessHost host;
  MachineScope machine{host};
};

// In a folder that allows no new file, the table is rewritten in place. With the disk
// full at any byte of the growth, the file afterwards is the old one; with room for the
// whole growth, the new one; the next save always writes the new one.
TEST_F(FileSafetyTest, TheInPlaceRewriteMeetsAFullDiskWithTheOldTableWhole) {
  const std::string oldBytes = RecordsBytes(3);
  const std::string newBytes = RecordsBytes(5);
  const long growth = static_cast<long>(newBytes.size() - oldBytes.size());
  fs::permissions(".", fs::perms(0555));
  if (::geteuid() != 0) {
    ASSERT_NE(::access(".", W_OK), 0) << "the folder is writable";
  }
  for (long room = 0; room <= growth; ++room) {
    SCOPED_TRACE("room for " + std::to_string(room) + " of " + std::to_string(growth) + " bytes");
    fs::permissions(".", fs::perms(0755));
    Put("Zentrik.his", oldBytes);
    fs::permissions("Zentrik.his", fs::perms(0666));
    fs::permissions(".", fs::perms(0555));
    const int status = AsPlayer([room] {
      InjectWriteFailure(room, ENOSPC);
      SaveRecords(5);
    });
    EXPECT_EQ(status, room < growth ? 1 : 0);
    EXPECT_EQ(Get("Zentrik.his"), room < growth ? oldBytes : newBytes);
    EXPECT_EQ(AsPlayer([] { SaveRecords(5); }), 0);
    EXPECT_EQ(Get("Zentrik.his"), newBytes);
  }
  fs::permissions(".", fs::perms(0755));
}

// Runs `scenario` in a child with a mount namespace of its own, on a 64 KiB tmpfs made
// its current folder: 0 when it passed, 77 when no file system could be mounted (not
// root), another number for the check that failed.
int OnSmallFileSystem(const std::function<int()>& scenario) {
  const fs::path mountPoint = fs::current_path() / "small";
  fs::create_directory(mountPoint);
  const pid_t child = ::fork();
  if (child == 0) {
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("zentrik-small", mountPoint.c_str(), "tmpfs", 0, "size=64k,mode=0755") != 0) {
      ::_exit(77);
    }
    std::error_code ignored;
    fs::current_path(mountPoint, ignored);
    ::_exit(scenario());
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 98;
}

// Fills the file system up to its last byte.
void FillUp() {
  const int descriptor = ::open("filler", O_WRONLY | O_CREAT, 0600);
  const std::string block(4096, 'f');
  while (::write(descriptor, block.data(), block.size()) > 0) {
  }
  ::close(descriptor);
}

// The same on a real file system that is full: the table needs one more page than it
// has, the reservation fails with the old table whole, and once there is room again the
// next save writes the new one.
TEST_F(FileSafetyTest, TheInPlaceRewriteOnAFullFileSystemKeepsTheOldTable) {
  const int result = OnSmallFileSystem([] {
    const std::string oldBytes = RecordsBytes(287);  // just under a 4 KiB page
    const std::string newBytes = RecordsBytes(300);
    if (oldBytes.size() > 4096 || newBytes.size() <= 4096) return 10;
    checks::PutFile("Zentrik.his", oldBytes);
    fs::permissions("Zentrik.his", fs::perms(0666));
    FillUp();
    fs::permissions(".", fs::perms(0555));
    if (AsPlayer([] { SaveRecords(300); }) != 1) return 11;
    if (checks::GetFile("Zentrik.his") != oldBytes) return 12;
    fs::remove("filler");
    if (AsPlayer([] { SaveRecords(300); }) != 0) return 13;
    if (checks::GetFile("Zentrik.his") != newBytes) return 14;
    return 0;
  });
  if (result == 77) GTEST_SKIP() << "no tmpfs could be mounted (the tests do not run as root)";
  EXPECT_EQ(result, 0) << "the check that failed (see the scenario)";
}

// A chain of 40 links, as many as the system follows, is read and saved through to its
// file; one of 41 is refused before anything is written.
TEST_F(FileSafetyTest, ChainsOfLinksAsLongAsTheSystemFollows) {
  for (const int links : {40, 41}) {
    SCOPED_TRACE(std::to_string(links) + " links");
    for (const auto& entry : fs::directory_iterator(".")) fs::remove_all(entry.path());
    Put("table.his", "\"Old\",1\r\n");
    std::string next = "table.his";
    for (int k = links; k >= 1; --k) {
      const std::string link = k == 1 ? "Zentrik.his" : "link" + std::to_string(k);
      fs::create_symlink(next, link);
      next = link;
    }
    if (links == 40) {
      SaveRecords(2);
      EXPECT_EQ(Get("table.his"), RecordsBytes(2));
      EXPECT_TRUE(fs::is_symlink("Zentrik.his"));
    } else {
      EXPECT_EQ(Detail([] { SaveRecords(2); }),
                "Path/File access error / Zentrik.his: more than 40 links in a row");
      EXPECT_EQ(Get("table.his"), "\"Old\",1\r\n");
    }
    for (const auto& entry : fs::directory_iterator(".")) {
      EXPECT_EQ(entry.path().string().find(".saving-"), std::string::npos) << entry.path();
    }
  }
}

// A failing file operation and the error's detail it leaves, in the files that
// EveryFailureNamesItsFileAndTheReason lays out.
struct FailureCase {
  const char* what;
  std::function<void()> work;
  std::string detail;
};
const FailureCase failureCases[] = {
    {"a pipe", [] { OpenTextFile("pipe.his", ForInput); },
     "Path/File access error / pipe.his: not a regular file (a pipe)"},
    {"a folder replaced", [] { SaveRecords(1, "folder.his"); },
     "Path/File access error / folder.his: not a regular file (a folder)"},
    {"a missing file", [] { OpenTextFile("Zentrik.dat", ForInput); },
     "File not found / Zentrik.dat: no such file"},
    {"a file too long", [] { OpenTextFile("big.txt", ForInput); },
     "Path/File access error / big.txt: larger than 1 MiB"},
    {"a full disk",
     [] {
       InjectWriteFailure(5, ENOSPC);
       SaveRecords(2);
     },
     "Disk full / Zentrik.his: disk full"},
    {"a player's folder that is a dangling link",
     [] {
       SetPlayerDirectory("gone");
       SaveRecords(1);
     },
     "Path/File access error / gone: a link to a missing folder"},
    {"a player's folder that is a file",
     [] {
       SetPlayerDirectory("plain/zentrik");
       SaveRecords(1);
     },
     "Path/File access error / plain/zentrik: not a folder"},
};

// Every failure names its file (or folder) and the reason in one line; the error's own
// name, for the report on the screen, stays what it was.
TEST_F(FileSafetyTest, EveryFailureNamesItsFileAndTheReason) {
  ASSERT_EQ(::mkfifo("pipe.his", 0644), 0);
  fs::create_directory("folder.his");
  Put("big.txt", std::string(maxTextFileBytes + 1, 'a'));
  Put("plain", "");
  fs::create_symlink("missing-folder", "gone");
  for (const FailureCase& c : failureCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Detail(c.work), c.detail);
    InjectWriteFailure(-1, 0);
    SetPlayerDirectory("");
  }
  // A folder that allows no new file, with no file in it to rewrite.
  fs::permissions(".", fs::perms(0555));
  const pid_t child = ::fork();
  if (child == 0) {
    if (::geteuid() == 0 && (::setgid(nobody) != 0 || ::setuid(nobody) != 0)) ::_exit(99);
    ::_exit(Detail([] { SaveRecords(1, "new.his"); }) ==
                    "Path/File access error / ./: folder not writable"
                ? 0
                : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  fs::permissions(".", fs::perms(0755));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the folder's refusal";
}

}  // namespace
}  // namespace zentrik
