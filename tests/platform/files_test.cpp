// The text file channel: field reading, the record line, the hall-of-fame idiom and a
// write that fails half-way.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "fixtures/work_dir.h"
#include "host/headless/headless_host.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/machine.h"

namespace zentrik {
namespace {

namespace fs = std::filesystem;

// Members are built in the order declared, so the host exists before the MachineScope that takes a
// reference to it. Destruction runs in reverse: the machine goes before its host, and the
// temporary folder goes last.
class FilesTest : public ::testing::Test {
 protected:
  FilesTest() { host.SetTimeLimit(1); }
  // This body runs before the members are destroyed, so a file that a test leaves open, as
  // ChannelErrors does with out.txt, is closed while the machine and the folder still exist.
  ~FilesTest() override { CloseAllFiles(); }
  static void Put(const std::string& name, const std::string& bytes) {
    checks::PutFile(name, bytes);
  }
  static std::string Get(const std::string& name) { return checks::GetFile(name); }
  checks::TempWorkDir directory_;
  HeadlessHost host;
  MachineScope machine{host};
};

// One row per file: what reading gives, field by field ('T' text, 'N' number), and
// whether the file is then at its end.
TEST_F(FilesTest, ReadingFields) {
  // kinds[i] picks the reader for field i and expected[i] holds its result as text, so expected
  // needs at least as many entries as kinds has letters.
  struct Case {
    const char* what;
    std::string bytes;
    std::string kinds;
    std::vector<std::string> expected;
    bool endAfter;
  };
  // In the byte 0 row the explicit length carries the text past its zero bytes, where a plain char
  // pointer would end. The literal is split because \020 would be read as one octal escape instead
  // of a zero byte followed by "20".
  const Case cases[] = {
      {"quoted text keeps its comma", "\"Ann, the 2nd\",5\r\n", "TN", {"Ann, the 2nd", "5"}, true},
      {"blanks around", "  Bob  ,  7\r\n", "TN", {"Bob", "7"}, true},
      {"byte 10 alone joins lines", "ab\ncd\r\nx", "TT", {"abcd", "x"}, true},
      {"byte 0 ignored",
       std::string("\"I\0van\",1\0"
                   "20\r\n",
                   13),
       "TN",
       {"Ivan", "120"},
       true},
      {"byte 26 ends the file", "\"Z\",3\r\n\x1A\"Y\",4\r\n", "TN", {"Z", "3"}, true},
      {"quote then blanks then line end", "\"a b\"  \r\nnext,", "TT", {"a b", "next"}, true},
      {"a byte after the quote stays", "\"a\"b,", "TT", {"a", "b"}, true},
      {"negative and fraction", "-12, 3.5 ,x\r\n", "NNT", {"-12", "3.5", "x"}, true},
      {"level record", "\"000111222333\"\r\n\"444\"\r\n", "T", {"000111222333"}, false},
      {"empty line is an empty field", "\r\nq\r\n", "TT", {"", "q"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Put("fields.txt", c.bytes);
    OpenTextFile("fields.txt", ForInput);
    for (std::size_t i = 0; i < c.kinds.size(); ++i) {
      if (c.kinds[i] == 'T') {
        EXPECT_EQ(ReadTextField(), c.expected[i]);
      } else {
        // The expected text is converted so that "120" compares as the number 120. The numbers in
        // the table are exact in binary, so no tolerance is needed.
        EXPECT_EQ(ReadNumberField(), std::strtod(c.expected[i].c_str(), nullptr));
      }
    }
    // Only as many fields as kinds has letters have been read by now: the level record stops after
    // the first of its two, so its file is not yet at the end.
    EXPECT_EQ(AtEndOfFile(), c.endAfter);
    CloseAllFiles();
  }
}

TEST_F(FilesTest, ReadingPastTheEndFails) {
  // The first three hold no field at all: nothing, blanks alone, and a byte 26 that ends the file
  // at once. The last holds one field, which has to be read before its end is reached.
  const char* files[] = {"", "   ", "\x1A", "\"x\"\r\n"};
  for (const char* bytes : files) {
    Put("short.txt", bytes);
    OpenTextFile("short.txt", ForInput);
    // The std::string makes this compare characters; == between two char pointers would compare
    // addresses.
    if (std::string(bytes) == "\"x\"\r\n") {
      EXPECT_EQ(ReadTextField(), "x");
    }
    try {
      ReadTextField();
      ADD_FAILURE() << bytes;
    } catch (const ServiceError& error) {
      EXPECT_EQ(error.Name(), "Input past end of file");
    }
    EXPECT_THROW(ReadNumberField(), ServiceError);
    CloseAllFiles();
  }
}

TEST_F(FilesTest, RecordLinesReadBack) {
  OpenTextFile("Zentrik.his", ForOutput);
  WriteRecord("Ivan", 120);
  WriteRecord("Ann, the 2nd", -5);
  WriteRecord("", 0);
  CloseAllFiles();
  // The raw bytes are checked before reading back, because a writer and a reader that shared a
  // mistake would still agree with each other.
  EXPECT_EQ(Get("Zentrik.his"), "\"Ivan\",120\r\n\"Ann, the 2nd\",-5\r\n\"\",0\r\n");
  OpenTextFile("Zentrik.his", ForInput);
  EXPECT_EQ(ReadTextField(), "Ivan");
  EXPECT_EQ(ReadNumberField(), 120);
  EXPECT_EQ(ReadTextField(), "Ann, the 2nd");
  EXPECT_EQ(ReadNumberField(), -5);
  EXPECT_EQ(ReadTextField(), "");
  EXPECT_EQ(ReadNumberField(), 0);
  EXPECT_TRUE(AtEndOfFile());
}

TEST_F(FilesTest, AppendThenInputCreatesAMissingFileEmpty) {
  // Opening for append creates a missing file, while opening for input fails with "File not
  // found". Append, close, then input therefore works whether or not the file existed.
  OpenTextFile("Zentrik.his", ForAppend);
  CloseAllFiles();
  EXPECT_TRUE(fs::exists("Zentrik.his"));
  EXPECT_EQ(fs::file_size("Zentrik.his"), 0u);
  OpenTextFile("Zentrik.his", ForInput);
  EXPECT_TRUE(AtEndOfFile());
}

TEST_F(FilesTest, AppendKeepsWhatIsThere) {
  Put("Zentrik.his", "\"A\",1\r\n");
  OpenTextFile("Zentrik.his", ForAppend);
  WriteRecord("B", 2);
  CloseAllFiles();
  EXPECT_EQ(Get("Zentrik.his"), "\"A\",1\r\n\"B\",2\r\n");
}

TEST_F(FilesTest, WriteFailingHalfWayLeavesTheOldFileIntact) {
  const std::string old = "\"Old\",1\r\n";
  Put("Zentrik.his", old);
  struct Case {
    int error;
    const char* name;
  };
  const Case cases[] = {
      {ENOSPC, "Disk full"}, {EIO, "Device I/O error"}, {EACCES, "Path/File access error"}};
  for (const Case& c : cases) {
    // A record such as "Somebody",1000 with its line end takes 17 bytes, so the twenty below make
    // 340 and go far past the limit of 30.
    InjectWriteFailure(30, c.error);
    OpenTextFile("Zentrik.his", ForOutput);
    try {
      // The failure may surface in a write or only in the close, so both stand inside the try
      // block.
      for (int i = 0; i < 20; ++i) WriteRecord("Somebody", 1000 + i);
      CloseAllFiles();
      ADD_FAILURE() << c.name;
    } catch (const ServiceError& error) {
      EXPECT_EQ(error.Name(), c.name);
    }
    EXPECT_EQ(Get("Zentrik.his"), old);
    // Nothing is left beside it, and the channel is free again.
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);
    InjectWriteFailure(-1, 0);
    // No CloseAllFiles comes between the failure and this open: the failed save has to release the
    // channel by itself.
    EXPECT_NO_THROW(OpenTextFile("Zentrik.his", ForInput));
    CloseAllFiles();
  }
}

TEST_F(FilesTest, ChannelErrors) {
  try {
    OpenTextFile("Zentrik.dat", ForInput);
    ADD_FAILURE();
  } catch (const ServiceError& error) {
    EXPECT_EQ(error.Name(), "File not found");
  }
  fs::create_directory("folder");
  EXPECT_THROW(OpenTextFile("folder", ForInput), ServiceError);
  try {
    // Opening for output creates a file but not its folder, so a missing folder is reported under
    // the same name as a missing file.
    OpenTextFile("missing/Zentrik.his", ForOutput);
    ADD_FAILURE();
  } catch (const ServiceError& error) {
    EXPECT_EQ(error.Name(), "File not found");
  }
  OpenTextFile("out.txt", ForOutput);
  try {
    AtEndOfFile();
    ADD_FAILURE();
  } catch (const ServiceError& error) {
    EXPECT_EQ(error.Name(), "Bad file mode");
  }
}

TEST_F(FilesTest, LevelFileIsFoundInTheProgramDirectory) {
  fs::create_directory("program");
  Put("program/Zentrik.dat", "\"level\"\r\n");
  SetProgramDirectory((directory_.Path() / "program").string());
  // The current directory has no Zentrik.dat yet, so this text can only come from the program
  // directory. Later both files exist, and their different texts tell which one was opened.
  OpenTextFile("Zentrik.dat", ForInput);
  EXPECT_EQ(ReadTextField(), "level");
  CloseAllFiles();
  Put("Zentrik.dat", "\"here\"\r\n");  // the current directory comes first
  OpenTextFile("Zentrik.dat", ForInput);
  EXPECT_EQ(ReadTextField(), "here");
  CloseAllFiles();
  SetProgramDirectory("");
}

}  // namespace
}  // namespace zentrik
