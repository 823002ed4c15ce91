// Reading a key script: the times the replay's clock can hold, and the line that names
// a time it cannot.
#include <gtest/gtest.h>

#include <string>

#include "replay.h"

namespace zentrik {
namespace {

TEST(ReplayScript, TakesFiniteTimesWithinTheClock) {
  struct Case {
    const char* time;
    double seconds;
  };
  const Case cases[] = {{"0", 0}, {"1.5", 1.5}, {"2e3", 2000}, {"100000000", 1e8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    std::string error;
    const auto script = ParseReplayScript(std::string(c.time) + " Enter\n", error);
    ASSERT_TRUE(script.has_value()) << error;
    ASSERT_EQ(script->keys.size(), 1u);
    EXPECT_EQ(script->keys[0].atSeconds, c.seconds);
  }
}

// A time the clock cannot count would end the run at once, as if every key had come.
TEST(ReplayScript, RefusesTimesThatAreNotFiniteOrDoNotFitTheClock) {
  const char* times[] = {"1e12",  "inf",         "-inf", "infinity", "nan", "-1",
                         "1e309", "100000000.5", "0x10", "5s",       ""};
  for (const char* time : times) {
    SCOPED_TRACE(time);
    for (const char* entry : {" Enter", " quit", " snap a.png", " type ab"}) {
      std::string error;
      const std::string script = std::string("1 Esc\n") + time + entry + "\n";
      EXPECT_FALSE(ParseReplayScript(script, error).has_value());
      EXPECT_NE(error.find("line 2"), std::string::npos) << error;
      if (*time != '\0') {
        EXPECT_NE(error.find(std::string("the time ") + time + " "), std::string::npos) << error;
      }
    }
  }
}

}  // namespace
}  // namespace zentrik
