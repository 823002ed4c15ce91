// The hand-offs between the main thread and the game thread: a waiting game thread
// must wake on its event and on a quit request, never hang.
#include "host/sdl/sdl_host.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>

namespace zentrik {
namespace {

using namespace std::chrono_literals;

// Runs `wait` on a thread of its own, lets `wake` end it from this thread, and tells
// whether it ended (a broken hand-off leaves it waiting; the thread is then detached
// so that the failure is reported instead of hanging the test binary). The waiter may
// not have reached its wait when `wake` first runs, so `wake` is given again until the
// waiter ends or 5 s have passed: every wake here may be repeated harmlessly.
template <typename Wait, typename Wake>
bool EndsWhen(Wait wait, Wake wake) {
  auto done = std::make_shared<std::promise<void>>();
  std::future<void> finished = done->get_future();
  std::thread waiter([wait, done] {
    wait();
    done->set_value();
  });
  const auto giveUp = std::chrono::steady_clock::now() + 5s;
  bool ended = false;
  while (!ended && std::chrono::steady_clock::now() < giveUp) {
    wake();
    ended = finished.wait_for(1ms) == std::future_status::ready;
  }
  if (ended) {
    waiter.join();
  } else {
    waiter.detach();
  }
  return ended;
}

TEST(SdlHost, WaitNextFrameEndsAtThePresentedFrame) {
  SdlHost host;
  EXPECT_TRUE(EndsWhen([&] { host.WaitNextFrame(); }, [&] { host.FramePresented(); }));
}

TEST(SdlHost, KeyWaitSleepsLongerTheLongerOnlyKeysArePolled) {
  struct Case {
    std::int64_t previousNs;
    bool pollingOnly;
    std::int64_t nextNs;
  };
  const Case cases[] = {
      {SdlHost::idleForKeyNs, false, SdlHost::idleForKeyNs},
      {SdlHost::idleForKeyNs, true, 1'000'000},  // the first pure wait: 1 ms
      {1'000'000, true, 2'000'000},
      {16'000'000, true, 32'000'000},
      {32'000'000, true, 32'000'000},              // never longer
      {32'000'000, false, SdlHost::idleForKeyNs},  // the loop did something: short again
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SdlHost::NextIdleForKeyNs(c.previousNs, c.pollingOnly), c.nextNs)
        << c.previousNs << (c.pollingOnly ? " polling" : " busy");
  }
}

TEST(SdlHost, QuitEndsEveryWait) {
  SdlHost frameHost;
  EXPECT_TRUE(EndsWhen([&] { frameHost.WaitNextFrame(); }, [&] { frameHost.RequestQuit(); }));
  EXPECT_TRUE(frameHost.QuitRequested());

  SdlHost pausedHost;
  pausedHost.SetPaused(true);
  EXPECT_TRUE(EndsWhen([&] { pausedHost.IdleForKey(true); }, [&] { pausedHost.RequestQuit(); }));
  EXPECT_TRUE(EndsWhen([&] { pausedHost.SleepUntilNs(pausedHost.NowNs() + 1); }, [] {}));
}

TEST(SdlHost, MinimizedWindowHoldsTheGameUntilRestored) {
  SdlHost host;
  host.SetPaused(true);
  const std::int64_t pausedAt = host.NowNs();
  std::this_thread::sleep_for(30ms);
  EXPECT_EQ(host.NowNs(), pausedAt) << "the game clock runs on while paused";
  EXPECT_TRUE(EndsWhen([&] { host.IdleForKey(false); }, [&] { host.SetPaused(false); }));
  EXPECT_GE(host.NowNs(), pausedAt);
  EXPECT_LT(host.NowNs() - pausedAt, 1'000'000'000);
}

}  // namespace
}  // namespace zentrik
