// Which way the speaker goes: straight to PulseAudio only where SDL's own choice of
// audio driver would go there first; any other chosen driver (the tests' dummy and disk
// drivers among them) keeps the SDL device.
#include "host/sdl/speaker.h"

#include <gtest/gtest.h>

namespace zentrik {
namespace {

TEST(SpeakerTest, TalksToPulseAudioOnlyWhereSdlWouldChooseItFirst) {
  const struct {
    const char* chosen;
    bool pulse;
  } cases[] = {
      {nullptr, true},
      {"", true},
      {"pulseaudio", true},
      {"PulseAudio", true},
      {"pulse", true},
      {"pulseaudio,alsa", true},
      {"dummy", false},
      {"disk", false},
      {"alsa,pulseaudio", false},
      {"pipewire", false},
      {"pulseaudiox", false},
      {"puls", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SpeakerTalksToPulseAudio(c.chosen), c.pulse) << (c.chosen ? c.chosen : "(none)");
  }
}

}  // namespace
}  // namespace zentrik
