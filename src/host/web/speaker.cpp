#include "host/web/speaker.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <span>
#include <vector>

#include "host/web/page_calls.h"
#include "platform/tone.h"
#include "platform/tone_synth.h"

namespace zentrik {
namespace {

// The page's audio node asks for a buffer while the one before plays; the replay stays
// this far behind the clock so that each buffer holds only tones already placed.
constexpr std::int64_t latencyNs = 50'000'000;
// The node's requests come at the browser's pace; the replay is put back on the clock
// only when it is this far off (and only in silence).
constexpr std::int64_t driftToleranceNs = 25'000'000;
// The replay needs only the tones around its position.
constexpr std::size_t toneLogTones = 1024;

// A sleeping speaker is woken by a tone under this frequency (higher ones are silent).
constexpr int audibleBelowHz = 20'000;
// The tones looked at when a sleeping speaker looks for one it must play.
constexpr std::size_t wakeToneLookahead = 16;

struct Speaker {
  Host* clock = nullptr;
  int sampleRateHz = 0;
  std::unique_ptr<TonePlayback> replay;
  std::vector<float> buffer;
  // While the page's audio sleeps: from when the tones have been looked at (at first,
  // the end of the last buffer rendered), how many tones had been asked for then, and
  // whether they are still to be looked at once.
  bool asleep = false;
  std::int64_t lookedAtNs = 0;
  std::uint64_t tonesSeen = 0;
  bool lookPending = false;
  // The start of the tone that woke the speaker, until the next buffer begins with it.
  std::int64_t wakeToneNs = -1;
};

Speaker speaker;

}  // namespace

void AttachSpeaker(Host& clock) {
  SetToneLogLimit(toneLogTones);
  speaker.clock = &clock;
}

void WakeSpeakerForTones() {
  if (!speaker.asleep) return;
  if (!speaker.lookPending && ToneRequestCount() == speaker.tonesSeen) return;
  speaker.tonesSeen = ToneRequestCount();
  speaker.lookPending = false;
  // Every tone placed, however far ahead: a tone is placed no earlier than when it is
  // asked for, so the tones asked for later begin after this look.
  std::array<ToneRecord, wakeToneLookahead> tones{};
  const std::int64_t nowNs = speaker.clock->NowNs();
  const std::size_t found =
      CopyTones(speaker.lookedAtNs, std::numeric_limits<std::int64_t>::max(), tones);
  for (std::size_t i = 0; i < found; ++i) {
    if (tones[i].frequency >= audibleBelowHz) continue;
    speaker.asleep = false;
    speaker.wakeToneNs = tones[i].startNs;
    zentrik_sound_wake();
    return;
  }
  // Silent tones filled the lookahead: the ones after them are looked at next time.
  speaker.lookPending = found == tones.size();
  speaker.lookedAtNs = speaker.lookPending ? tones[found - 1].endNs : nowNs;
}

}  // namespace zentrik

extern "C" {

// The page's audio has started at this rate with buffers of this many samples: returns
// the buffer that zentrik_sound_fill fills.
EMSCRIPTEN_KEEPALIVE float* zentrik_sound_start(int sampleRateHz, int frames) {
  using namespace zentrik;
  speaker.sampleRateHz = sampleRateHz;
  speaker.replay = std::make_unique<TonePlayback>(sampleRateHz, latencyNs, driftToleranceNs);
  speaker.buffer.assign(static_cast<std::size_t>(frames), 0.0f);
  return speaker.buffer.data();
}

// Returns 1 when the buffer holds sound, 0 when it is silent.
EMSCRIPTEN_KEEPALIVE int zentrik_sound_fill() {
  using namespace zentrik;
  if (!speaker.replay || speaker.clock == nullptr) return 0;
  if (speaker.asleep) {
    // A buffer asked for while the audio goes to sleep: silence, the replay left where
    // it was, since the first buffer after the sleep begins anew.
    std::fill(speaker.buffer.begin(), speaker.buffer.end(), 0.0f);
    return 0;
  }
  const std::int64_t nowNs = speaker.clock->NowNs();
  if (speaker.wakeToneNs >= 0) {
    // The first buffer after a sleep begins no later than the tone that ended it, however
    // long the audio took to wake; later buffers follow it, as ever.
    const std::int64_t behindNs = std::max(latencyNs, nowNs - speaker.wakeToneNs);
    speaker.replay =
        std::make_unique<TonePlayback>(speaker.sampleRateHz, behindNs, driftToleranceNs);
    speaker.wakeToneNs = -1;
  }
  speaker.replay->Fill(nowNs, std::span<float>(speaker.buffer));
  const auto sounds = [](float sample) { return sample != 0.0f; };
  return std::any_of(speaker.buffer.begin(), speaker.buffer.end(), sounds) ? 1 : 0;
}

// The page's audio goes to sleep: every buffer it holds is silent. A tone that begins
// after the last buffer rendered wakes it, even one asked for before this call.
EMSCRIPTEN_KEEPALIVE void zentrik_sound_sleep() {
  using namespace zentrik;
  if (speaker.clock == nullptr || !speaker.replay || speaker.asleep) return;
  speaker.asleep = true;
  speaker.lookedAtNs = speaker.replay->NextSample() * 1'000'000'000 / speaker.sampleRateHz;
  speaker.tonesSeen = ToneRequestCount();
  speaker.lookPending = true;
}
}
