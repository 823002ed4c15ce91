// The tone queue's waiting rule and step timing, in virtual time.
#include <gtest/gtest.h>

#include <vector>

#include "host/headless/headless_host.h"
#include "platform/errors.h"
#include "platform/machine.h"
#include "platform/tone.h"

namespace zentrik {
namespace {

constexpr std::int64_t stepNs = StepOffsetNs(1);

TEST(ToneStepsTest, DurationsOfTheGame) {
  struct Case {
    double ticks;
    int steps;
  };
  const Case cases[] = {{0.03, 1}, {0.05, 1}, {0.1, 3},       {0.2, 6},        {0.3, 10},
                        {0.5, 16}, {1, 33},   {65535, 65535}, {65535.4, 65535}};
  for (const Case& c : cases) EXPECT_EQ(ToneSteps(c.ticks), c.steps) << c.ticks;
}

// The waiting rule as a decision: the tones not yet ended (start step, steps) and the
// time of the call, in steps of a grid starting at 0, give the release step.
TEST(ToneReleaseTest, WaitingRule) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> tones;
    double nowSteps;
    double releaseSteps;
  };
  const Case cases[] = {
      {"silence", {}, 3.5, 3.5},
      {"one tone waits", {{4, 10}}, 3.5, 3.5},
      {"a tone sounds with ten steps", {{0, 10}}, 0.5, 9},
      {"a tone sounds with one step left", {{0, 10}}, 9.5, 9.5},
      {"one sounds, one waits", {{0, 10}, {10, 10}}, 3, 9},
      {"two wait", {{1, 16}, {17, 16}}, 0.5, 16},
      {"one sounds, two wait", {{0, 10}, {10, 10}, {20, 3}}, 5, 19},
      {"a one-step tone sounds, one waits", {{0, 1}, {1, 10}}, 0.2, 0.2},
  };
  for (const Case& c : cases) {
    std::vector<ToneRecord> pending;
    for (auto [start, steps] : c.tones) {
      ToneRecord tone;
      tone.startStep = start;
      tone.steps = steps;
      tone.startNs = StepOffsetNs(start);
      tone.endNs = StepOffsetNs(start + steps);
      pending.push_back(tone);
    }
    const auto nowNs = static_cast<std::int64_t>(c.nowSteps * static_cast<double>(stepNs));
    const auto expectedNs = c.releaseSteps == c.nowSteps
                                ? nowNs
                                : StepOffsetNs(static_cast<std::int64_t>(c.releaseSteps));
    EXPECT_EQ(ToneReleaseNs(pending, nowNs, 0), expectedNs) << c.what;
  }
}

class ToneTest : public ::testing::Test {
 protected:
  ToneTest() { host.SetTimeLimit(60); }
  // Plays a tone and gives the virtual time it returned at, in steps from `fromNs`.
  double PlayAndTime(int frequency, double ticks, std::int64_t fromNs) {
    PlayTone(frequency, ticks);
    return static_cast<double>(host.NowNs() - fromNs) / static_cast<double>(stepNs);
  }
  HeadlessHost host;
  MachineScope machine{host};
};

TEST_F(ToneTest, FromSilenceTwoCallsReturnAtOnceAndTheThirdWaits) {
  host.SleepUntilNs(5'000'000);  // some way into a step
  const std::int64_t begin = host.NowNs();
  EXPECT_EQ(PlayAndTime(1000, 0.5, begin), 0);
  EXPECT_EQ(PlayAndTime(2000, 0.5, begin), 0);
  PlayTone(3000, 0.5);
  const std::vector<ToneRecord> log = ToneLog();
  ASSERT_EQ(log.size(), 3u);
  // The third call was released as the first tone sounded with one step left.
  EXPECT_NEAR(host.NowNs() - log[0].startNs, StepOffsetNs(log[0].steps - 1), 1);
  EXPECT_GE(log[0].startNs, begin);
  for (std::size_t i = 1; i < log.size(); ++i) {
    EXPECT_EQ(log[i].startStep, log[i - 1].startStep + log[i - 1].steps);
    EXPECT_EQ(log[i].startNs, log[i - 1].endNs);
  }
  EXPECT_EQ(LateAppendCount(), 0);
}

TEST_F(ToneTest, CallDuringABegunTenStepToneReturnsNineStepsLaterWithoutGap) {
  PlayTone(30000, 0.3);
  const ToneRecord first = ToneLog().front();
  host.SleepUntilNs(first.startNs + 1);  // the tone has just begun; nothing else waits
  PlayTone(30000, 0.3);
  EXPECT_NEAR(host.NowNs() - first.startNs, StepOffsetNs(9), 1);
  const std::vector<ToneRecord> log = ToneLog();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[1].startStep, first.startStep + 10);
  EXPECT_EQ(log[1].startNs, first.endNs);
}

TEST_F(ToneTest, SilentPausesPaceALoopAtTenStepsAPass) {
  std::vector<std::int64_t> returns;
  for (int pass = 0; pass < 50; ++pass) {
    PlayTone(30000, 0.3);
    returns.push_back(host.NowNs());
  }
  // The first three passes fill the queue; from then on every pass takes 10 steps.
  const ToneRecord first = ToneLog().front();
  for (std::size_t pass = 2; pass < returns.size(); ++pass) {
    EXPECT_NEAR(returns[pass] - first.startNs, StepOffsetNs(10 * (pass - 2) + 9), 1) << pass;
  }
}

TEST_F(ToneTest, LateRequestStaysOnTheTimelineAndALongStallRebasesTheGrid) {
  PlayTone(500, 0.3);
  const ToneRecord first = ToneLog().back();
  host.SleepUntilNs(first.endNs + stepNs / 2);  // woke half a step late
  PlayTone(500, 0.3);
  ToneRecord second = ToneLog().back();
  EXPECT_EQ(second.startNs, first.endNs);
  EXPECT_EQ(second.phaseStartNs, first.phaseStartNs);  // same pitch: the wave runs on
  EXPECT_EQ(LateAppendCount(), 1);

  host.SleepUntilNs(second.endNs + 2 * stepNs + 7);  // a short gap: the next grid step
  PlayTone(500, 0.3);
  const ToneRecord third = ToneLog().back();
  EXPECT_EQ(third.startStep, second.startStep + 10 + 3);
  EXPECT_EQ(third.phaseStartNs, third.startNs);

  const std::int64_t stalledTo = third.endNs + 100 * stepNs + 12345;
  host.SleepUntilNs(stalledTo);  // a long stall: the grid is laid anew, starting now
  PlayTone(500, 0.3);
  EXPECT_NEAR(ToneLog().back().startNs, stalledTo + stepNs, 1);  // a step from now
  EXPECT_EQ(LateAppendCount(), 1);
}

TEST_F(ToneTest, InvalidRequestsAreIllegalFunctionCalls) {
  struct Case {
    double frequency;
    double ticks;
  };
  const Case invalid[] = {{36, 1}, {36.5, 1}, {32767.5, 1}, {1000, -0.01}, {1000, 65535.5}};
  for (const Case& c : invalid) {
    try {
      PlayTone(c.frequency, c.ticks);
      ADD_FAILURE() << c.frequency << " " << c.ticks;
    } catch (const ServiceError& error) {
      EXPECT_EQ(error.Name(), "Illegal function call");
      EXPECT_NE(error.Place().find("PlayTone"), std::string::npos);
    }
  }
  EXPECT_NO_THROW(PlayTone(36.6, 0));  // 37 Hz
  EXPECT_NO_THROW(PlayTone(32767, 65535.4));
}

}  // namespace
}  // namespace zentrik
