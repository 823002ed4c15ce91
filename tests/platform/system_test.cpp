// Keys, random numbers, Floor and the error's place, in virtual time.
#include <gtest/gtest.h>

#include <thread>

#include "host/headless/headless_host.h"
#include "platform/display.h"
#include "platform/error_report.h"
#include "platform/files.h"
#include "platform/machine.h"
#include "platform/numbers.h"
#include "platform/system.h"
#include "platform/tone.h"

namespace zentrik {
namespace {

class SystemTest : public ::testing::Test {
 protected:
  // The limit is in virtual seconds: it ends a wait without a key, and no real time has to pass.
  SystemTest() { host.SetTimeLimit(10); }
  HeadlessHost host;
  MachineScope machine{host};
};

TEST_F(SystemTest, RandomSequenceFromTheFixedStart) {
  const float expected[] = {0.7055475f, 0.5334240f, 0.5795186f, 0.2895625f, 0.3019480f};
  for (float value : expected) EXPECT_NEAR(NextRandom(), value, 5e-8);
}

TEST_F(SystemTest, FloorOfProductsWithRandomNumbers) {
  // The first number of the sequence is about 0.70555, and 15 times that is 10.58. The result
  // holds only if nothing has drawn a number before.
  EXPECT_EQ(Floor(15 * NextRandom()), 10);
  EXPECT_EQ(Floor(-0.5), -1);
  EXPECT_EQ(Floor(2.7), 2);
}

TEST_F(SystemTest, KeysComeInOrderAndAnEmptyReadIdlesBriefly) {
  EXPECT_EQ(ReadKey(), "");
  // An empty read moves the virtual clock forward; without that, a loop polling for a key would
  // never reach a scripted key or the time limit.
  EXPECT_EQ(host.NowNs(), HeadlessHost::idleForKeyNs);
  host.AddKey(0, keyUp);
  host.AddKey(0, keyEsc);
  host.AddKey(0, "\x91");  // a Cyrillic letter as its code page 866 byte
  EXPECT_EQ(ReadKey(), std::string(keyUp));
  EXPECT_EQ(ReadKey(), "\x1B");
  EXPECT_EQ(ReadKey(), "\x91");
  EXPECT_EQ(ReadKey(), "");
}

TEST_F(SystemTest, TypeAheadBufferHoldsFifteenKeys) {
  // The buffer keeps the oldest keys: 'a' to 'o' stay and the last five pushes are lost. PushKey
  // returns false when there is no room, which the typist thread below relies on.
  for (int i = 0; i < 20; ++i) PushKey(std::string(1, static_cast<char>('a' + i)));
  std::string typed;
  for (std::string key = ReadKey(); !key.empty(); key = ReadKey()) typed += key;
  EXPECT_EQ(typed, "abcdefghijklmno");
}

TEST_F(SystemTest, KeysPushedFromAnotherThreadArriveInOrder) {
  // An empty read costs 0.1 ms of virtual time, so the usual 10 seconds would run out after about
  // 100000 of them if the typist thread were slow to get going.
  host.SetTimeLimit(1e6);
  constexpr int keys = 2000;
  std::thread typist([] {
    for (int i = 0; i < keys; ++i) {
      const std::string key(1, static_cast<char>('a' + i % 26));
      while (!PushKey(key)) std::this_thread::yield();  // the buffer is full: try again
    }
  });
  for (int i = 0; i < keys;) {
    const std::string key = ReadKey();
    // An empty read only means that the typist is behind, so i stays and the same key is still
    // expected.
    if (key.empty()) continue;
    ASSERT_EQ(key, std::string(1, static_cast<char>('a' + i % 26))) << i;
    ++i;
  }
  typist.join();
}

TEST_F(SystemTest, ScriptedKeysArriveWhenTheirTimeComes) {
  host.AddKey(0.001, "x");
  int emptyReads = 0;
  while (ReadKey().empty()) ++emptyReads;
  EXPECT_EQ(emptyReads, 10);  // 10 x 0.1 ms
}

TEST_F(SystemTest, FlushKeyboardDrawsOneRandomNumberPerKeyAndOneMore) {
  PushKey("a");
  PushKey("b");
  // Flushing moves the random sequence on as a side effect, so a different number of draws here
  // would shift the random values that follow.
  FlushKeyboard();
  EXPECT_EQ(ReadKey(), "");
  // Three numbers were drawn: the next is the fourth of the sequence.
  EXPECT_NEAR(NextRandom(), 0.2895625f, 5e-8);
}

TEST_F(SystemTest, WaitingForAKeyEndsWithTheTimeLimit) {
  EXPECT_THROW(
      {
        for (;;) ReadKey();
      },
      QuitRequest);
  EXPECT_GT(host.NowSeconds(), 10);
}

void PrepareLevel() {
  // The location is taken here, so this function's own name becomes the caller in Place();
  // renaming it changes the text expected below.
  RaiseServiceError("File not found", "OpenTextFile", std::source_location::current());
}

TEST_F(SystemTest, ErrorPlaceNamesTheServiceAndTheCallingProcedure) {
  try {
    PrepareLevel();
    FAIL();
  } catch (const ServiceError& error) {
    EXPECT_EQ(error.Name(), "File not found");
    EXPECT_EQ(error.Place(), "OpenTextFile called by PrepareLevel");
  }
}

TEST_F(SystemTest, ErrorReportWaitsForAKey) {
  host.AddKey(0.5, " ");
  ReportServiceError(ServiceError("Disk full", "WriteRecord called by SaveHallOfFame"));
  EXPECT_NEAR(host.NowSeconds(), 0.5, 0.001);
  // The key that ended the report has been consumed and does not reach the next reader.
  EXPECT_EQ(ReadKey(), "");
}

TEST_F(SystemTest, ErrorReportShowsThePageItIsWrittenOn) {
  // Page 1 becomes the page written to while page 0 stays in view, so the report has to switch the
  // view to be seen.
  SetScreen(Graphics16, 1, 0);
  host.AddKey(0.5, " ");
  ReportServiceError(
      ServiceError("Path/File access error", "OpenTextFile called by LoadHallOfFame"));
  EXPECT_EQ(VisiblePage(), 1);
  EXPECT_EQ(ActivePage(), 1);
}

TEST_F(SystemTest, ErrorReportEndsWhenTheWindowCloses) {
  host.SetTimeLimit(0.2);
  // No key is scripted, so the time limit ends the wait. The report returns normally instead of
  // throwing, and the host still holds the quit request.
  ReportServiceError(ServiceError("Disk full", "WriteRecord"));
  EXPECT_TRUE(host.QuitRequested());
}

}  // namespace
}  // namespace zentrik
