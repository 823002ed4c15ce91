// The headless host's virtual time: frames, scripted keys and the time limit.
#include <gtest/gtest.h>

#include "host/headless/headless_host.h"
#include "platform/errors.h"
#include "platform/machine.h"
#include "platform/system.h"

namespace zentrik {
namespace {

// Each test steps a fresh host's clock itself, so the expected times and edges can be exact to the
// nanosecond.
TEST(HeadlessHostTest, FramesComeSeventyASecond) {
  HeadlessHost host;
  MachineScope machine(host);
  // Frame n comes at n/70 s, rounded up to a whole nanosecond: 1e9/70 = 14285714.28... gives
  // 14285715.
  const std::int64_t expected[] = {14285715, 28571429, 42857143};
  for (std::int64_t frameNs : expected) {
    host.WaitNextFrame();
    EXPECT_EQ(host.NowNs(), frameNs);
  }
  host.SleepUntilNs(1'000'000'000);  // exactly on frame 70: the next one is 71
  host.WaitNextFrame();
  EXPECT_EQ(host.NowNs(), 1'014'285'715);
}

TEST(HeadlessHostTest, KeysEnterTheBufferInTimeOrderWhenTheirTimeComes) {
  HeadlessHost host;
  MachineScope machine(host);
  // Added out of time order on purpose; "b" and "c" share 0.2 s and must keep the order they were
  // added in.
  host.AddKey(0.2, "b");
  host.AddKey(0.1, "a");
  host.AddKey(0.2, "c");
  host.SleepUntilNs(150'000'000);
  EXPECT_EQ(ReadKey(), "a");
  // At 150 ms only "a" was due, so the buffer is now empty.
  EXPECT_EQ(ReadKey(), "");
  host.SleepUntilNs(200'000'000);
  EXPECT_EQ(ReadKey(), "b");
  EXPECT_EQ(ReadKey(), "c");
}

TEST(HeadlessHostTest, TimeLimitEndsTheRun) {
  HeadlessHost host;
  MachineScope machine(host);
  host.SetTimeLimit(0.5);
  EXPECT_FALSE(host.QuitRequested());
  host.SleepUntilNs(500'000'000);
  // The limit itself is still inside the run; one nanosecond past it, ReadKey throws instead of
  // returning a key.
  EXPECT_FALSE(host.QuitRequested());
  host.SleepUntilNs(500'000'001);
  EXPECT_TRUE(host.QuitRequested());
  EXPECT_THROW(ReadKey(), QuitRequest);
}

}  // namespace
}  // namespace zentrik
