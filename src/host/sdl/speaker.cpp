// The speaker's replay, shared by its outputs, and the choice of output.
#include "host/sdl/speaker.h"

#include <SDL.h>

#include <cctype>
#include <string_view>

#include "host/sdl/audio.h"
#include "host/sdl/pulse_speaker.h"
#include "platform/tone.h"

namespace zentrik {
namespace {
// When the output runs fast or slow against the clock (a dummy or disk driver, a sound
// card's crystal), the replay is put back on the clock only where the speaker is silent.
constexpr std::int64_t driftToleranceNs = 2'000'000;
// The replay needs only the tones around its position.
constexpr std::size_t toneLogTones = 1024;

void NoteLongest(std::atomic<std::int64_t>& longest, std::int64_t ns) {
  std::int64_t seen = longest.load();
  while (ns > seen && !longest.compare_exchange_weak(seen, ns)) {
  }
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}
}  // namespace

SpeakerCounts& SpeakerStatistics() {
  static SpeakerCounts counts;
  return counts;
}

SpeakerPlayback::SpeakerPlayback(GameClock& gameClock, float loudness, std::int64_t wokenAt,
                                 std::int64_t heardUntil)
    : clock(&gameClock),
      gain(loudness),
      replay(speakerRateHz, speakerLatencyNs, driftToleranceNs),
      wokenAtNs(wokenAt),
      heardUntilNs(heardUntil) {}

void SpeakerPlayback::Render(std::span<float> out) {
  const std::int64_t nowNs = clock->NowNs();
  if (!started) {
    // The spell's first buffer: how long after the tone that asked for sound it came,
    // and whether in time to play everything since the last spell ended.
    started = true;
    SpeakerCounts& counts = SpeakerStatistics();
    counts.openings.fetch_add(1);
    const std::int64_t waitedNs = nowNs - wokenAtNs;
    counts.firstBufferNs.fetch_add(waitedNs);
    NoteLongest(counts.worstFirstBufferNs, waitedNs);
    if (!replay.SilentBefore(heardUntilNs, nowNs)) counts.cutOpenings.fetch_add(1);
  }
  replay.Fill(nowNs, out);
  if (gain != 1.0f) {
    for (float& sample : out) sample *= gain;
  }
}

bool SpeakerTalksToPulseAudio(const char* chosenAudioDrivers) {
  if (chosenAudioDrivers == nullptr) return true;
  std::string_view first(chosenAudioDrivers);
  first = first.substr(0, first.find(','));
  return first.empty() || SameName(first, "pulseaudio") || SameName(first, "pulse");
}

std::unique_ptr<Speaker> OpenSpeaker(GameClock& clock, int volumePercent) {
  SetToneLogLimit(toneLogTones);
  const float gain = static_cast<float>(volumePercent) / 100.0f;
#ifdef ZENTRIK_PULSE
  if (SpeakerTalksToPulseAudio(SDL_GetHint(SDL_HINT_AUDIODRIVER))) {
    auto pulse = std::make_unique<PulseSpeaker>();
    if (pulse->Open(clock, gain)) return pulse;
  }
#endif
  auto device = std::make_unique<SdlAudio>();
  if (device->Open(clock, gain)) return device;
  return nullptr;
}

}  // namespace zentrik
